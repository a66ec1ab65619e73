#pragma once

namespace Platform {
class World;
class TypeRegistry;
}  // namespace Platform

namespace Game {

/// Registers the city-life types: pedestrians and their spawner, cars, fans and the test controllers.
void RegisterCity(Platform::World& world, Platform::TypeRegistry& types);

}  // namespace Game
