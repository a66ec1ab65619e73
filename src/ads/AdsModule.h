#pragma once

namespace Platform {
class World;
class TypeRegistry;
}  // namespace Platform

namespace Moxel {

/// The advertising layer's types, the platform's ad SDKs (unless the world has some already), the task
/// system it waits on, and the build's settings class (unless one is registered already).
void RegisterAds(Platform::World& world, Platform::TypeRegistry& types);

}  // namespace Moxel
