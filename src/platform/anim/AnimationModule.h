#pragma once

namespace Platform {

class World;
class TypeRegistry;

/// Registers the animator types (controller asset, animator component) and adds the Animation system.
void RegisterAnimation(World& world, TypeRegistry& types);

}  // namespace Platform
