#pragma once
#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"

namespace App {

/// Calls every module's Register function: types and systems the game's scenes need.
void RegisterModules(Platform::World& world, Platform::TypeRegistry& types);
/// Links modules that meet only in the app (the renderer draws the animators' poses).
void ConnectModules(Platform::World& world);

}  // namespace App
