/*
 * Starts loading once, then polls input each frame until play begins. Update acts only in Loaded,
 * so the move to Started that StartGame makes also ends the polling.
 */
#include "game/flow/GameManager.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace Game {

namespace {

// A tap on a button of the interface (the rewarded boost, pause) is the button's, not the start of play.
bool PressOnButton(Platform::World& world) {
  auto* ui = world.Get<Platform::UiSystem>();
  if (!ui) return false;
  const Platform::Vector3 p = world.GetInput().MousePosition();
  for (Platform::SceneObject* o = ui->Raycast({p.x, p.y}); o;) {
    // The nearest active, enabled button up the parent chain decides. If it is not interactable
    // the answer is false, and the tap starts play even when a button further up could be pressed.
    if (auto* b = o->GetComponent<Platform::Button>(); b && b->IsActiveAndEnabled()) return b->IsInteractable();
    Platform::Transform* parent = o->GetTransform().GetParent();
    o = parent ? &parent->GetSceneObject() : nullptr;
  }
  return false;
}

}  // namespace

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
  // The interface is searched only on the frame the mouse button goes down.
  if (input.GetKeyDown(Platform::Key::Space) || (input.GetMouseButtonDown(0) && !PressOnButton(GetWorld())))
    gameStateController->StartGame();
}

}  // namespace Game
