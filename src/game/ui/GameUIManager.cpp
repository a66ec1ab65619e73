/*
 * Keeps the progress bar and score label current and starts the effect that ends a level. Awake
 * subscribes to the score and, if it is set, the level number; a score change leads to
 * UpdateProgress, which reads both current values. A win sets holdFull, which keeps the bar full
 * until the level number next notifies.
 */
#include "game/ui/GameUIManager.h"

#include <string>

#include "game/ui/LevelCompleteEffect.h"
#include "game/ui/LevelFailEffect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/RectTransform.h"  // Slider.h needs it complete
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Game::UI {

void GameUIManager::Describe(Platform::TypeBuilder<GameUIManager>& t) {
  t.Field("levelFailEffect", &GameUIManager::levelFailEffect)
      .Field("levelCompleteEffect", &GameUIManager::levelCompleteEffect)
      .Field("levelProgress", &GameUIManager::levelProgress)
      .Field("PlayerScore", &GameUIManager::PlayerScore)
      .Field("LevelNumber", &GameUIManager::LevelNumber)
      .Field("scoreText", &GameUIManager::scoreText)
      .Method("PlayGameEndAnimation", &GameUIManager::PlayGameEndAnimation);
}

// Level 0 needs 350 and level 2 needs 650.
float GameUIManager::Target(int level) { return static_cast<float>(level) * 150.0f + 350.0f; }

// Not clamped: a score of 975 at level 2 gives 1.5.
float GameUIManager::Progress(int score, int level) { return static_cast<float>(score) / Target(level); }

std::string GameUIManager::ScoreLabel(int score, int level) {
  return std::to_string(score) + " / " + std::to_string(static_cast<int>(Target(level)));
}

void GameUIManager::ReportMissing(const char* field) const {
  GetWorld().GetLog().Error(Label() + ": " + field + " is not set");
}

void GameUIManager::Awake() {
  // Returning here leaves the level number unsubscribed too, so neither callback is set up without
  // a score to read.
  if (!PlayerScore) {
    ReportMissing("PlayerScore");
    return;
  }
  // The payload is not used: the bar reads both values at the moment of the notification.
  GetSceneObject().AddDisposable(PlayerScore->Subscribe([this](const int&) { UpdateProgress(); }));
  if (LevelNumber) GetSceneObject().AddDisposable(LevelNumber->Subscribe([this](const int&) { OnLevelNumber(); }));
}

void GameUIManager::OnLevelNumber() {
  // Only ends the hold of a won level: otherwise the bar follows the score alone.
  if (!holdFull) return;
  // Cleared before the refresh, or UpdateProgress would take the full-bar branch again.
  holdFull = false;
  UpdateProgress();
}

void GameUIManager::UpdateProgress() {
  if (!levelProgress || !LevelNumber) {
    ReportMissing(!levelProgress ? "levelProgress" : "LevelNumber");
    return;
  }
  const int level = LevelNumber->Value();
  // The score is not read in this branch, so resetting it cannot empty the bar; at level 2 the
  // label reads "650 / 650".
  if (holdFull) {
    levelProgress->SetValue(levelProgress->GetMaxValue());
    if (scoreText) scoreText->SetText(ScoreLabel(static_cast<int>(Target(level)), level));
    return;
  }
  levelProgress->SetValue(Progress(PlayerScore->Value(), level));
  if (scoreText) scoreText->SetText(ScoreLabel(PlayerScore->Value(), level));
}

void GameUIManager::PlayGameEndAnimation(bool isSuccess) {
  if (isSuccess) {
    holdFull = true;
    // Tested here as well, so a win without a bar or level number skips the refresh and its error
    // and goes straight on to the effect.
    if (levelProgress && LevelNumber) UpdateProgress();
    if (levelCompleteEffect) levelCompleteEffect->Show();
    else ReportMissing("levelCompleteEffect");
  } else {
    if (levelFailEffect) levelFailEffect->Show();
    else ReportMissing("levelFailEffect");
  }
}

}  // namespace Game::UI
