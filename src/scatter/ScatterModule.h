#pragma once

namespace Platform {
class World;
class TypeRegistry;
}  // namespace Platform

namespace ObjectScatter {

/// Registers the scatter tool's types: the path, the scatter component and their enumerations.
void RegisterScatter(Platform::World& world, Platform::TypeRegistry& types);

}  // namespace ObjectScatter
