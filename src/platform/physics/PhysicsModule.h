#pragma once
#include "platform/physics/Physics.h"

namespace Platform {

class World;
class TypeRegistry;

/// Registers the collider and rigid-body types and adds the Physics system to the world if missing.
void RegisterPhysics(World& world, TypeRegistry& types, const PhysicsDesc& desc = {});

}  // namespace Platform
