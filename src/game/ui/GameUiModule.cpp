/*
 * Prepares a world for the game's interface: adds the task and tween systems, then registers the
 * interface components by name with the type registry.
 */
#include "game/ui/GameUiModule.h"

#include "game/ui/GameUIManager.h"
#include "game/ui/LevelCompleteEffect.h"
#include "game/ui/LevelFailEffect.h"
#include "game/ui/LevelNumberText.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/PowerBadge.h"
#include "game/ui/Pulse.h"
#include "game/ui/SwallowPopups.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/task/TaskModule.h"
#include "platform/tween/TweenModule.h"

namespace Game {

void RegisterGameUi(Platform::World& world, Platform::TypeRegistry& types) {
  // The end-of-level effects leave their sequences running on the world and look up its tweens, so
  // both systems have to be present before a Show.
  Platform::RegisterTasks(world);
  Platform::RegisterTweens(world);
  // The effects first: the manager's fields name them.
  types.Component<UI::LevelCompleteEffect>("Game::UI::LevelCompleteEffect");
  types.Component<UI::LevelFailEffect>("Game::UI::LevelFailEffect");
  types.Component<UI::LevelNumberText>("Game::UI::LevelNumberText");
  // The name is plain text, so renaming the class in C++ does not change what it is registered as.
  types.Component<UI::GameUIManager>("Game::UI::GameUIManager");
  types.Component<UI::PowerBadge>("Game::UI::PowerBadge");
  types.Component<UI::SwallowPopups>("Game::UI::SwallowPopups");
  types.Component<UI::Pulse>("Game::UI::Pulse");
  types.Component<UI::PauseMenu>("Game::UI::PauseMenu");
}

}  // namespace Game
