#pragma once
#include <string>

#include "game/flow/ReactiveValue.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {
template <class T>
class TypeBuilder;
class Slider;
class Text;
}  // namespace Platform

namespace Game::UI {

class LevelCompleteEffect;
class LevelFailEffect;

/// The in-game interface: the progress bar toward the level's target (with the score and the target in
/// an optional label), and the end-of-play effects. After a win the bar stays full until the next
/// level's number arrives, so the win panel shows the bar completed rather than the reset score.
class GameUIManager : public Platform::Behaviour {
 public:
  /// Shows the win effect when isSuccess, else the loss effect.
  void PlayGameEndAnimation(bool isSuccess);

  /// Subscribes to the score for the life of the scene object.
  void Awake() override;

  /// The level's target, level × 150 + 350 in single precision (product, then sum).
  static float Target(int level);
  /// score / Target(level) in single precision.
  static float Progress(int score, int level);
  /// "score / target", the target as the level computes it.
  static std::string ScoreLabel(int score, int level);

  static void Describe(Platform::TypeBuilder<GameUIManager>& t);

 private:
  void UpdateProgress();
  void OnLevelNumber();
  void ReportMissing(const char* field) const;

  Platform::Ref<LevelFailEffect> levelFailEffect;
  Platform::Ref<LevelCompleteEffect> levelCompleteEffect;
  Platform::Ref<Platform::Slider> levelProgress;
  Platform::Ref<IReadonlyReactiveValue<int>> PlayerScore;
  Platform::Ref<IReadonlyReactiveValue<int>> LevelNumber;
  Platform::Ref<Platform::Text> scoreText;

  bool holdFull = false;
};

}  // namespace Game::UI
