#pragma once
#include "game/flow/GameStateController.h"
#include "platform/core/Component.h"

namespace Game {

/// Starts the state machine before the first frame and starts play on the first tap (one on a button of
/// the interface is the button's) or Space.
class GameManager : public Platform::Behaviour {
 public:
  void Start() override;
  void Update() override;

  static void Describe(Platform::TypeBuilder<GameManager>& t) {
    t.Field("gameStateController", &GameManager::gameStateController);
  }

 private:
  Platform::Ref<GameStateController> gameStateController;
};

}  // namespace Game
