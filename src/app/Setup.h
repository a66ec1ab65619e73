#pragma once
#include <cstdint>
#include <string>

#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"

namespace App {

/// Serialization over resourcesDir (absolute) and every module, as the executable sets a world up; tests
/// that must play exactly as the executable does (replays) start their worlds with it.
Platform::TypeRegistry& SetUpWorld(Platform::World& world, const std::string& resourcesDir);

/// Seeds both generators, loads "Scenes/<scene>" and, when level > 0, makes the first level load build
/// level `level` (1 = the first). False after a load error, which is logged naming the file.
bool LoadGame(Platform::World& world, const std::string& scene, uint32_t seed, int level);

/// The level number shown to the player (1 = the first), read from the level-number value; 1 without one.
int ShownLevel(Platform::World& world);

}  // namespace App
