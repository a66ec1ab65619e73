#pragma once
#include "game/flow/ReactiveValue.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {
template <class T>
class TypeBuilder;
class Slider;
}  // namespace Platform

namespace Game::UI {

class LevelCompleteEffect;
class LevelFailEffect;

/// The in-game interface: the progress bar toward the level's target, and the end-of-play effects.
class GameUIManager : public Platform::Behaviour {
 public:
  /// Shows the win effect when isSuccess, else the loss effect.
  void PlayGameEndAnimation(bool isSuccess);

  /// Subscribes to the score for the life of the scene object.
  void Awake() override;

  /// score / (level × 150 + 350) in single precision: product, then sum, then quotient.
  static float Progress(int score, int level);

  static void Describe(Platform::TypeBuilder<GameUIManager>& t);

 private:
  void UpdateProgress();
  void ReportMissing(const char* field) const;

  Platform::Ref<LevelFailEffect> levelFailEffect;
  Platform::Ref<LevelCompleteEffect> levelCompleteEffect;
  Platform::Ref<Platform::Slider> levelProgress;
  Platform::Ref<IReadonlyReactiveValue<int>> PlayerScore;
  Platform::Ref<IReadonlyReactiveValue<int>> LevelNumber;
};

}  // namespace Game::UI
