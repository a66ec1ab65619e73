#pragma once
#include "game/flow/ReactiveValue.h"
#include "platform/core/Component.h"

namespace Platform {
template <class T>
class TypeBuilder;
}

namespace Game {

/// Hands the ad policy the game's moments, as the scene sets them: the game-started and game-ended
/// channels and the level-number value (the interstitial timer runs between plays; a level change
/// resets the interval and tries the banner).
class AdMoments : public Platform::Behaviour {
 public:
  static void Describe(Platform::TypeBuilder<AdMoments>& t);
  void Start() override;
  /// Hands the moments over again; what they had said before the save is in it.
  void OnRestore() override { HandOver(true); }

 private:
  void HandOver(bool resumed);
  Platform::Ref<GameEvent<Platform::Unit>> gameStartedEvent;
  Platform::Ref<IGameObservable<bool>> gameEndedEvent;
  Platform::Ref<IGameObservable<int>> levelNumber;
};

}  // namespace Game
