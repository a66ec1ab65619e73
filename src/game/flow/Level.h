#pragma once
#include "game/flow/GameEvents.h"
#include "game/flow/ReactiveValue.h"
#include "platform/core/Component.h"

namespace Game {

/// The root component of a level template. Won when the score rises strictly above
/// LevelNumber × 150 + 350. Its per-frame processing (the A/S dev keys) is off from creation on.
class Level : public Platform::Behaviour {
 public:
  /// False when created; true once the level has been won.
  bool IsSuccess() const { return isSuccess; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// The score the level is won at the first value strictly above (single precision, as compared).
  static float Target(int levelNumber) { return static_cast<float>(levelNumber) * 150.0f + 350.0f; }

  static void Describe(Platform::TypeBuilder<Level>& t) {
    t.Field("levelEndedEvent", &Level::levelEndedEvent)
        .Field("PlayerScore", &Level::PlayerScore)
        .Field("LevelNumber", &Level::LevelNumber)
        .State("IsSuccess", &Level::IsSuccess);
  }

 private:
  void CheckScore(int val);
  void End(bool success);

  Platform::Ref<EventBroadcaster<bool>> levelEndedEvent;
  Platform::Ref<IntValue> PlayerScore;
  Platform::Ref<IntValue> LevelNumber;
  bool isSuccess = false;
  Platform::Disposable scoreSubscription;
};

}  // namespace Game
