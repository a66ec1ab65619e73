/*
 * Connects a body's settings to the simulation. Settings changed through the setters here, and the
 * enable and disable hooks, take effect by removing the colliders under the object and adding them
 * again, so the entries are rebuilt from the current fields. Velocity and sleep queries instead go
 * through handle_ to the live body, and fall back to stored or neutral values while there is none.
 */
#include "platform/physics/RigidBody.h"

#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

void RigidBody::Describe(TypeBuilder<RigidBody>& t) {
  t.Field("mass", &RigidBody::mass)
      .AtLeast(0)
      .Field("isKinematic", &RigidBody::isKinematic)
      .Field("useGravity", &RigidBody::useGravity)
      .Field("freezeRotationX", &RigidBody::freezeRotationX)
      .Field("freezeRotationY", &RigidBody::freezeRotationY)
      .Field("freezeRotationZ", &RigidBody::freezeRotationZ);
}

// Removal finishes for all colliders before the first is added back, so none is added while
// another still sits in the simulation under the old settings. Without a Physics system this does
// nothing.
void RigidBody::RebuildColliders() {
  auto* physics = GetWorld().Get<Physics>();
  if (!physics) return;
  std::vector<Collider*> colliders;
  GetSceneObject().GetComponentsInChildren(colliders);
  for (Collider* c : colliders)
    if (c->IsInSimulation()) physics->Remove(*c);
  // Only colliders between their enable and disable hooks: while an object is being destroyed its
  // components are disabled one by one, and one already disabled must not re-enter the simulation.
  for (Collider* c : colliders)
    if (c->IsRunning()) physics->Add(*c);
}

void RigidBody::OnEnable() {
  // Set before the rebuild, because the colliders being added again look for a body that is in the
  // simulation.
  inSimulation_ = true;
  RebuildColliders();
}

void RigidBody::OnDisable() {
  inSimulation_ = false;
  RebuildColliders();
}

void RigidBody::SetKinematic(bool kinematic) {
  if (isKinematic == kinematic) return;
  isKinematic = kinematic;
  if (inSimulation_) RebuildColliders();
}

void RigidBody::SetUseGravity(bool use) {
  if (useGravity == use) return;
  useGravity = use;
  if (inSimulation_) RebuildColliders();
}

void RigidBody::SetRotationFrozen(int axis, bool frozen) {
  // Any axis other than 0 or 1 selects z. The reference lets the comparison and the write below
  // share one choice.
  bool& flag = axis == 0 ? freezeRotationX : axis == 1 ? freezeRotationY : freezeRotationZ;
  if (flag == frozen) return;
  flag = frozen;
  if (inSimulation_) RebuildColliders();
}

Vector3 RigidBody::Velocity() const {
  if (isKinematic) return {};
  if (handle_ >= 0) return GetWorld().Get<Physics>()->VelocityOf(*this);
  return pendingVelocity_;
}

void RigidBody::SetVelocity(const Vector3& v) {
  if (isKinematic) return;
  // Stored even without a live body, so a velocity set before the body enters the simulation is
  // what Velocity() returns meanwhile.
  pendingVelocity_ = v;
  if (handle_ >= 0) GetWorld().Get<Physics>()->SetVelocityOf(*this, v);
}

Vector3 RigidBody::AngularVelocity() const {
  if (handle_ >= 0 && !isKinematic) return GetWorld().Get<Physics>()->AngularVelocityOf(*this);
  return {};
}

// A body without an entry counts as awake; the handle check must come first, since the query
// indexes the entries with it.
bool RigidBody::IsSleeping() const { return handle_ >= 0 && GetWorld().Get<Physics>()->IsSleeping(*this); }

}  // namespace Platform
