/*
 * Watches the score through a subscription and announces the end of the level. Disabling the
 * component stops only the key checks in Update; the score check keeps running until the
 * subscription is disposed.
 */
#include "game/flow/Level.h"

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace Game {

void Level::Awake() {
  // A restored save holds whether the development keys turned it on.
  if (!GetWorld().IsRestoring()) SetEnabled(false);
  if (!PlayerScore || !LevelNumber) {
    GetWorld().GetLog().Error(Label() + ": PlayerScore and LevelNumber must be set");
    return;
  }
  // Subscribing runs the check at once with the current score.
  scoreSubscription = PlayerScore->Subscribe([this](const int& val) { CheckScore(val); });
  GetSceneObject().AddDisposable(scoreSubscription);
}

void Level::OnDestroy() { scoreSubscription.Dispose(); }

void Level::CheckScore(int val) {
  // For level number 2 the target is 2 × 150 + 350 = 650: a score of 650 plays on, 651 wins.
  const float target = Target(LevelNumber->Value());
  if (!(target < static_cast<float>(val))) return;
  // Cleared before the end is announced, because the next level checks the current score as soon
  // as it subscribes and could be won by the old one.
  PlayerScore->SetValue(0);
  End(true);
}

void Level::Update() {
  const Platform::Input& input = GetWorld().GetInput();
  if (input.GetKeyDown(Platform::Key::A)) End(true);
  else if (input.GetKeyDown(Platform::Key::S)) End(false);
}

void Level::End(bool success) {
  isSuccess = success;
  const int shown = LevelNumber ? LevelNumber->Value() + 1 : 0;
  GetWorld().GetLog().Info("level " + std::to_string(shown) + (success ? " won" : " lost"));
  if (levelEndedEvent) levelEndedEvent->Raise(success);
  else GetWorld().GetLog().Error(Label() + ": levelEndedEvent is not set");
}

}  // namespace Game
