#pragma once

namespace Platform {
class World;
class TypeRegistry;
}  // namespace Platform

namespace Game {

/// Registers the game UI components and adds the task and tween systems its effects run on.
void RegisterGameUi(Platform::World& world, Platform::TypeRegistry& types);

}  // namespace Game
