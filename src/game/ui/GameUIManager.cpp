/*
 * Moves the progress bar whenever the score notifies, and passes the end of play on to the
 * matching effect. Unset references are logged by field name and the step that needs them is
 * skipped.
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

namespace Game::UI {

void GameUIManager::Describe(Platform::TypeBuilder<GameUIManager>& t) {
  t.Field("levelFailEffect", &GameUIManager::levelFailEffect)
      .Field("levelCompleteEffect", &GameUIManager::levelCompleteEffect)
      .Field("levelProgress", &GameUIManager::levelProgress)
      .Field("PlayerScore", &GameUIManager::PlayerScore)
      .Field("LevelNumber", &GameUIManager::LevelNumber)
      .Method("PlayGameEndAnimation", &GameUIManager::PlayGameEndAnimation);
}

float GameUIManager::Progress(int score, int level) {
  // Level 2 has a target of 650, so a score of 325 gives 0.5. The result is not clamped: 700
  // points at level 0 give 2.
  const float target = static_cast<float>(level) * 150.0f + 350.0f;
  return static_cast<float>(score) / target;
}

void GameUIManager::ReportMissing(const char* field) const {
  GetWorld().GetLog().Error("GameUIManager on '" + GetSceneObject().Name() + "': " + field + " is not set");
}

void GameUIManager::Awake() {
  // UpdateProgress runs only from the subscription made below, so this check is the one that
  // covers its use of PlayerScore.
  if (!PlayerScore) {
    ReportMissing("PlayerScore");
    return;
  }
  // The payload is not used: the bar reads both values at the moment of the notification.
  GetSceneObject().AddDisposable(PlayerScore->Subscribe([this](const int&) { UpdateProgress(); }));
}

void GameUIManager::UpdateProgress() {
  // A change of level alone does not move the bar; the new level counts from the next score
  // notification. If both references are unset, only levelProgress is reported.
  if (!levelProgress || !LevelNumber) {
    ReportMissing(!levelProgress ? "levelProgress" : "LevelNumber");
    return;
  }
  levelProgress->SetValue(Progress(PlayerScore->Value(), LevelNumber->Value()));
}

void GameUIManager::PlayGameEndAnimation(bool isSuccess) {
  if (isSuccess) {
    if (levelCompleteEffect) levelCompleteEffect->Show();
    else ReportMissing("levelCompleteEffect");
  } else {
    if (levelFailEffect) levelFailEffect->Show();
    else ReportMissing("levelFailEffect");
  }
}

}  // namespace Game::UI
