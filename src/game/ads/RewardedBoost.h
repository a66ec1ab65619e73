#pragma once
#include <cstdint>
#include <string>

#include "game/flow/GameEvents.h"
#include "game/flow/GameStateController.h"
#include "platform/core/Component.h"

namespace Platform {
template <class T>
class TypeBuilder;
class Button;
}  // namespace Platform

namespace Game {

class Player;

/// The rewarded ad of the game: while a level waits for its first tap, a button offers to start it one
/// power step up for watching an ad. It shows only when the ad layer has a rewarded ad ready, the level
/// has not used its offer and the vacuum is below full power; the step comes only when the ad was
/// watched to its reward. The button's object is in every build: whether it shows follows the ad layer
/// (the simulation in development builds, from the gameplay generator, so a replay sees it again).
class RewardedBoost : public Platform::Behaviour {
 public:
  static void Describe(Platform::TypeBuilder<RewardedBoost>& t);
  void Awake() override;
  void Update() override;

  /// Asks for the rewarded ad; ignored while the offer is not shown.
  void Watch();
  bool IsOffered() const { return offered; }
  bool IsUsed() const { return used; }
  bool IsWaiting() const { return waiting; }

 private:
  bool ShouldOffer() const;
  void Show(bool on);
  void Grant(uint32_t forPlayer);

  Platform::Ref<Platform::Button> button;
  Platform::Ref<GameStateController> gameStateController;
  Platform::Ref<SceneObjectEventBroadcaster> playerCreated;
  std::string placement = "LevelStartBoost";

  Platform::Ref<Player> player;
  uint32_t playerCount = 0;  // which level's player an ad was asked for
  bool offered = false;
  bool used = false;
  bool waiting = false;
};

}  // namespace Game
