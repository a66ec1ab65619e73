#pragma once

namespace Platform {
class World;
class TypeRegistry;
}  // namespace Platform

namespace Moxel {

/// Registers Moxel::SoundManager (and the audio layer it plays through).
void RegisterSound(Platform::World& world, Platform::TypeRegistry& types);

}  // namespace Moxel
