#pragma once
#include "platform/core/World.h"

namespace Platform {

/// Adds the type registry and the resource loaders (JSON assets and templates) to a world, if missing,
/// with resources read from resourcesRoot. Returns the registry for the caller's type registrations.
class TypeRegistry;
TypeRegistry& InstallSerialization(World& world, const std::string& resourcesRoot);

}  // namespace Platform
