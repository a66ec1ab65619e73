#pragma once
#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

/// Registers the game-flow types: channels, values, subscribers, the state machine and the levels.
void RegisterFlow(Platform::World& world, Platform::TypeRegistry& types);

}  // namespace Game
