/*
 * Makes the collider and body components known to the type registry and gives the world a physics
 * system built from the description.
 */
#include "platform/physics/PhysicsModule.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

void RegisterPhysics(World& world, TypeRegistry& types, const PhysicsDesc& desc) {
  types.Abstract<Collider>("Platform::Collider");
  types.Component<BoxCollider>("Platform::BoxCollider");
  types.Component<SphereCollider>("Platform::SphereCollider");
  types.Component<CapsuleCollider>("Platform::CapsuleCollider");
  types.Component<RigidBody>("Platform::RigidBody");
  // A world that already has the system keeps it, and desc is then ignored.
  if (!world.Get<Physics>()) world.AddSystem(std::make_unique<Physics>(world, desc));
}

}  // namespace Platform
