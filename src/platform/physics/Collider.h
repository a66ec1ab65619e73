#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Subject.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

class Physics;
class RigidBody;
class TypeRegistry;
template <class T>
class TypeBuilder;

/// A size read from data that must be strictly positive (each component, for vectors); the reader
/// rejects anything else with an error naming the file and place.
template <class T>
struct Positive {
  T value{};
  bool operator==(const Positive&) const = default;
};

// Sizes are validated as they are read, so a broken file names its place instead of making a
// degenerate shape.
template <>
struct FieldTraits<Positive<float>> {
  using As = float;
  static float& View(Positive<float>& v) { return v.value; }
  static void Check(Positive<float>& v, ReadContext& ctx);
};
template <>
struct FieldTraits<Positive<Vector3>> {
  using As = Vector3;
  static Vector3& View(Positive<Vector3>& v) { return v.value; }
  static void Check(Positive<Vector3>& v, ReadContext& ctx);
};

/// One point of a contact: where it is (on the other collider's surface), the normal pointing from the
/// other collider toward the receiving one, and the separation (negative while penetrating).
struct ContactPoint {
  Vector3 point;
  Vector3 normal;
  float separation = 0.0f;
};

/// What OnCollisionStay receives: the other collider and this step's contact points. Valid only during
/// the call; copy what you keep.
struct Collision {
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;
  const ContactPoint* contacts = nullptr;
  int contactCount = 0;
  const ContactPoint& GetContact(int index) const { return contacts[index]; }
  SceneObject& GetSceneObject() const;
};

enum class ColliderShape { Box, Sphere, Capsule };

/// A collision volume on a scene object: its shape is centred at `center` (local units) and scaled
/// with the object. A trigger reports overlaps instead of touching; triggers never detect each other.
/// The layer of the scene object (a change is picked up at the next step or ray cast) and `collidesWith`
/// decide which colliders meet, together with the world's layer matrix.
class Collider : public Component {
 public:
  ~Collider() override;
  virtual ColliderShape Shape() const = 0;
  bool IsTrigger() const { return isTrigger; }
  /// Turning a collider into a trigger (or back) re-enters it into the simulation.
  void SetTrigger(bool trigger);
  const Vector3& Center() const { return center; }
  void SetCenter(const Vector3& c);
  LayerMask CollidesWith() const { return collidesWith; }
  void SetCollidesWith(LayerMask mask);
  /// The rigid body on this object or its nearest ancestor, or null.
  RigidBody* AttachedRigidBody() const;
  /// World-space bounding box as last given to the simulation (or computed now when not in it).
  Bounds GetBounds() const;
  /// True while the collider takes part in the simulation (enabled, on an active object, physics present).
  bool IsInSimulation() const { return handle_ >= 0; }

  /// Colliders entering this trigger, after each physics step (also when this object's hooks don't run).
  Observable<Collider*> OnTriggerEnterAsObservable();
  /// Colliders leaving this trigger, including ones that left the simulation while inside.
  Observable<Collider*> OnTriggerExitAsObservable();

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<Collider>& t);

 protected:
  /// Shape or flags changed: re-enter the simulation if present.
  void Rebuild();

 private:
  friend class Physics;
  bool isTrigger = false;
  Vector3 center;
  LayerMask collidesWith;
  int32_t handle_ = -1;
  std::unique_ptr<Subject<Collider*>> enter_, exit_;
};

/// A box of `size` (full edge lengths, local units).
class BoxCollider : public Collider {
 public:
  ColliderShape Shape() const override { return ColliderShape::Box; }
  const Vector3& Size() const { return size.value; }
  /// Each component must be > 0.
  void SetSize(const Vector3& s);
  static void Describe(TypeBuilder<BoxCollider>& t);

 private:
  Positive<Vector3> size{{1, 1, 1}};
};

/// A sphere of `radius` (local units; a non-uniform scale uses its largest component).
class SphereCollider : public Collider {
 public:
  ColliderShape Shape() const override { return ColliderShape::Sphere; }
  float Radius() const { return radius.value; }
  /// Must be > 0.
  void SetRadius(float r);
  static void Describe(TypeBuilder<SphereCollider>& t);

 private:
  Positive<float> radius{0.5f};
};

/// A capsule along local axis `direction` (0 x, 1 y, 2 z) of total `height` including the caps.
class CapsuleCollider : public Collider {
 public:
  ColliderShape Shape() const override { return ColliderShape::Capsule; }
  float Radius() const { return radius.value; }
  float Height() const { return height.value; }
  int Direction() const { return direction; }
  void SetRadius(float r);
  void SetHeight(float h);
  static void Describe(TypeBuilder<CapsuleCollider>& t);

 private:
  Positive<float> radius{0.5f};
  Positive<float> height{2.0f};
  int direction = 1;
};

}  // namespace Platform
