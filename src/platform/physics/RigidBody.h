#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace Platform {

class Physics;
template <class T>
class TypeBuilder;

/// Makes the colliders of its object (and of descendants without a body of their own) a body of the
/// simulation. Dynamic bodies are moved by the simulation and write their placement back to the
/// transform after each step; kinematic ones follow their transform and push dynamic ones.
class RigidBody : public Component {
 public:
  bool IsKinematic() const { return isKinematic; }
  void SetKinematic(bool kinematic);
  float Mass() const { return mass; }
  bool UsesGravity() const { return useGravity; }
  void SetUseGravity(bool use);
  /// World velocity in units per second (zero for kinematic bodies).
  Vector3 Velocity() const;
  /// Replaces the velocity and wakes the body; ignored by kinematic bodies.
  void SetVelocity(const Vector3& v);
  Vector3 AngularVelocity() const;
  /// Rotation about world axis x, y or z (0..2) locked.
  bool IsRotationFrozen(int axis) const {
    return axis == 0 ? freezeRotationX : axis == 1 ? freezeRotationY : freezeRotationZ;
  }
  void SetRotationFrozen(int axis, bool frozen);
  /// Asleep: the simulation skips it until something touches it or its velocity is set.
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<RigidBody>& t);

 private:
  friend class Physics;
  friend class Collider;
  void RebuildColliders();
  float mass = 1.0f;
  bool isKinematic = false;
  bool useGravity = true;
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;
  Vector3 pendingVelocity_;
  bool inSimulation_ = false;  // enabled on an active object: colliders attach to it
  int32_t handle_ = -1;        // entry of the collider that carries the body
};

}  // namespace Platform
