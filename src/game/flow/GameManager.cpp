#include "game/flow/GameManager.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace Game {

void GameManager::Start() {
  if (!gameStateController) {
    GetWorld().GetLog().Error(Label() + ": gameStateController is not set");
    return;
  }
  gameStateController->LoadGame();
}

void GameManager::Update() {
  if (!gameStateController || gameStateController->GameState() != GameStates::Loaded) return;
  const Platform::Input& input = GetWorld().GetInput();
  if (input.GetKeyDown(Platform::Key::Space) || input.GetMouseButtonDown(0)) gameStateController->StartGame();
}

}  // namespace Game
