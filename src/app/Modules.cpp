#include "app/Modules.h"

#include "game/flow/FlowModule.h"

namespace App {

// One line per module.
void RegisterModules(Platform::World& world, Platform::TypeRegistry& types) {
  Game::RegisterFlow(world, types);
}

}  // namespace App
