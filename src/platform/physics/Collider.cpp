/*
 * Holds the settings side of colliders: checks on sizes read from data, field descriptions,
 * setters, body lookup and bounds. Enabling a collider adds it to the world's Physics, which gives
 * it a handle of 0 or more, and disabling takes it out. Physics works from values copied on entry,
 * so setters store the new value and then go through Rebuild. Outside the simulation they only
 * store it, and GetBounds computes from the transform instead.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

void FieldTraits<Positive<float>>::Check(Positive<float>& v, ReadContext& ctx) {
  // Written as a negated comparison so that NaN fails too; the finite test then catches positive
  // infinity.
  if (!(v.value > 0.0f) || !std::isfinite(v.value)) ctx.Fail("expected a size greater than 0, got " + ctx.SourceText());
}

void FieldTraits<Positive<Vector3>>::Check(Positive<Vector3>& v, ReadContext& ctx) {
  for (int i = 0; i < 3; ++i)
    if (!(v.value[i] > 0.0f) || !std::isfinite(v.value[i]))
      ctx.Fail("expected sizes greater than 0, got " + ctx.SourceText());
}

SceneObject& Collision::GetSceneObject() const { return collider->GetSceneObject(); }

Collider::~Collider() = default;

void Collider::Describe(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger)
      .Field("center", &Collider::center)
      .Field("collidesWith", &Collider::collidesWith);
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  t.Base<Collider>().Field("size", &BoxCollider::size).AtLeast(0.001f);
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  t.Base<Collider>().Field("radius", &SphereCollider::radius).AtLeast(0.001f);
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
  t.Base<Collider>()
      .Field("radius", &CapsuleCollider::radius)
      .AtLeast(0.001f)
      .Field("height", &CapsuleCollider::height)
      .AtLeast(0.001f)
      .Field("direction", &CapsuleCollider::direction)
      .Range(0, 2);
}

void Collider::OnEnable() {
  if (auto* physics = GetWorld().Get<Physics>()) physics->Add(*this);
}

void Collider::OnDisable() {
  if (auto* physics = GetWorld().Get<Physics>()) physics->Remove(*this);
}

void Collider::Rebuild() {
  // A handle of 0 or more is only given by Physics::Add, so past this test Physics exists and
  // needs no null check. Remove must come first, because Add returns at once for a collider that
  // still has a handle.
  if (handle_ < 0) return;
  auto* physics = GetWorld().Get<Physics>();
  physics->Remove(*this);
  physics->Add(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger == trigger) return;
  isTrigger = trigger;
  Rebuild();
}

void Collider::SetCenter(const Vector3& c) {
  center = c;
  Rebuild();
}

void Collider::SetCollidesWith(LayerMask mask) {
  collidesWith = mask;
  Rebuild();
}

RigidBody* Collider::AttachedRigidBody() const {
  for (const Transform* t = &GetTransform(); t; t = t->GetParent()) {
    // A body that is dead or not in the simulation does not end the search: the loop goes on to
    // the other components and then to the parent.
    for (const auto& c : t->GetSceneObject().Components())
      if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->IsAlive() && rb->inSimulation_) return rb;
  }
  return nullptr;
}

Bounds Collider::GetBounds() const {
  if (handle_ >= 0) return GetWorld().Get<Physics>()->BoundsOf(*this);
  const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
  Vector3 size;
  switch (Shape()) {
    case ColliderShape::Box: size = static_cast<const BoxCollider*>(this)->Size(); break;
    case ColliderShape::Sphere: {
      const float d = static_cast<const SphereCollider*>(this)->Radius() * 2.0f;
      size = {d, d, d};
      break;
    }
    case ColliderShape::Capsule: {
      const auto* cap = static_cast<const CapsuleCollider*>(this);
      const float d = cap->Radius() * 2.0f;
      size = {d, d, d};
      // The height includes the caps, so it can't be less than the diameter: radius 0.5 and height
      // 2 along y give (1, 2, 1), while height 0.6 gives (1, 1, 1).
      size[std::clamp(cap->Direction(), 0, 2)] = std::max(d, cap->Height());
      break;
    }
  }
  return Bounds(center, size).Transformed(m);
}

Observable<Collider*> Collider::OnTriggerEnterAsObservable() {
  // The subject is made on first request, so a collider nobody observes keeps a null pointer here.
  if (!enter_) enter_ = std::make_unique<Subject<Collider*>>();
  return enter_->AsObservable();
}

Observable<Collider*> Collider::OnTriggerExitAsObservable() {
  if (!exit_) exit_ = std::make_unique<Subject<Collider*>>();
  return exit_->AsObservable();
}

void BoxCollider::SetSize(const Vector3& s) {
  // A zero, negative or NaN component leaves the old size in place and causes no rebuild.
  if (!(s.x > 0.0f && s.y > 0.0f && s.z > 0.0f)) return;
  size.value = s;
  Rebuild();
}

void SphereCollider::SetRadius(float r) {
  if (!(r > 0.0f)) return;
  radius.value = r;
  Rebuild();
}

void CapsuleCollider::SetRadius(float r) {
  if (!(r > 0.0f)) return;
  radius.value = r;
  Rebuild();
}

void CapsuleCollider::SetHeight(float h) {
  if (!(h > 0.0f)) return;
  height.value = h;
  Rebuild();
}

}  // namespace Platform
