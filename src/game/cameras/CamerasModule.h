#pragma once

namespace Platform {
class World;
class TypeRegistry;
}  // namespace Platform

namespace Game {

/// Registers the camera controllers.
void RegisterCameras(Platform::World& world, Platform::TypeRegistry& types);

}  // namespace Game
