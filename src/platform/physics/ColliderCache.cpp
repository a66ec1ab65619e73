// The per-collider cache: colliders enter and leave the simulation, and moved transforms are copied in.
#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/internal/PhysicsImpl.h"

namespace Platform {

using namespace PhysicsDetail;

namespace {

SmallBlocks::Ptr<btCollisionShape> MakeShape(const Collider& c, const Vector3& lossy, float& sphereRadius) {
  const Vector3 s{std::fabs(lossy.x), std::fabs(lossy.y), std::fabs(lossy.z)};
  sphereRadius = -1.0f;
  switch (c.Shape()) {
    case ColliderShape::Box: {
      const Vector3 h = Vector3::Scale(static_cast<const BoxCollider&>(c).Size(), s) * 0.5f;
      return SmallBlocks::New<btCollisionShape, btBoxShape>(btVector3(h.x, h.y, h.z));
    }
    case ColliderShape::Sphere: {
      sphereRadius = static_cast<const SphereCollider&>(c).Radius() * std::max({s.x, s.y, s.z});
      return SmallBlocks::New<btCollisionShape, btSphereShape>(sphereRadius);
    }
    case ColliderShape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      const int axis = std::clamp(cap.Direction(), 0, 2);
      const float along = s[axis];
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float r = cap.Radius() * across;
      const float cyl = std::max(0.0f, cap.Height() * along - 2.0f * r);
      if (axis == 0) return SmallBlocks::New<btCollisionShape, btCapsuleShapeX>(r, cyl);
      if (axis == 2) return SmallBlocks::New<btCollisionShape, btCapsuleShapeZ>(r, cyl);
      return SmallBlocks::New<btCollisionShape, btCapsuleShape>(r, cyl);
    }
  }
  return SmallBlocks::New<btCollisionShape, btSphereShape>(0.5f);
}

void Placement(const Transform& t, Vector3& pos, Quaternion& rot, Vector3& scale) {
  if (!t.GetParent()) {
    pos = t.LocalPosition();
    rot = t.LocalRotation();
    scale = t.LocalScale();
  } else {
    pos = t.Position();
    rot = t.Rotation();
    scale = t.LossyScale();
  }
}

}  // namespace

void Physics::Impl::RemoveFromLibrary(Entry& e) {
  if (e.carrier) dynamics->removeRigidBody(static_cast<btRigidBody*>(e.object.get()));
  else dynamics->removeCollisionObject(e.object.get());
}

// The body of the step's hot loop (SyncAll): kept inside it, whatever the compiler would weigh.
[[gnu::always_inline]] inline void Physics::Impl::Sync(Entry& e) {
  Vector3 pos, scale;
  Placement(*e.transform, pos, e.rotation, scale);
  if (!(scale == e.scale)) {
    e.scale = scale;
    e.shape = MakeShape(*e.collider, scale, e.sphereRadius);
    e.halfExtents = HalfExtents(*e.shape);
    e.object->setCollisionShape(e.shape.get());
    if (e.flags & kDynamic) UpdateMass(e);
  }
  const Vector3& c = e.center;
  e.worldCenter = (c.x == 0.0f && c.y == 0.0f && c.z == 0.0f) ? pos : pos + e.rotation * Vector3::Scale(c, scale);
  e.version = e.transform->Version();
  e.moved = mark;
  if (e.flags & (kDynamic | kHasBody) || !grid) {
    Push(e);
    return;
  }
  // A plain collider moved by its transform: the library only hears of it when it changes grid
  // cells, or when it is about to be tested (see PushPairs).
  Vector3 mn, mx;
  WorldAabb(e, mn, mx);
  e.stale = true;
  if (!grid->Covers(e.rect, ToBt(mn), ToBt(mx))) Push(e);
}

inline void Physics::Impl::WorldAabb(const Entry& e, Vector3& mn, Vector3& mx) {
  Vector3 h = e.halfExtents;
  if (e.sphereRadius < 0.0f) {
    const Matrix4x4 m = Matrix4x4::TRS(Vector3{}, e.rotation, Vector3{1, 1, 1});
    Vector3 w;
    for (int row = 0; row < 3; ++row)
      w[row] = std::fabs(m.m[0][row]) * h.x + std::fabs(m.m[1][row]) * h.y + std::fabs(m.m[2][row]) * h.z;
    h = w;
  }
  mn = e.worldCenter - h;
  mx = e.worldCenter + h;
}

inline Vector3 Physics::Impl::HalfExtents(const btCollisionShape& shape) {
  btVector3 mn, mx;
  shape.getAabb(btTransform::getIdentity(), mn, mx);
  return FromBt((mx - mn) * 0.5f);
}

inline void Physics::Impl::Push(Entry& e) {
  e.stale = false;
  const btTransform bt(ToBt(e.rotation), ToBt(e.worldCenter));
  e.object->setWorldTransform(bt);
  e.object->setInterpolationWorldTransform(bt);
  if (e.motion) e.motion->setWorldTransform(bt);
  if (e.flags & kDynamic) e.object->activate(true);
  btVector3 mn, mx;
  e.shape->getAabb(bt, mn, mx);
  broadphase->setAabb(e.object->getBroadphaseHandle(), mn, mx, &dispatcher);
  if (grid) e.rect = grid->CoverOf(e.object->getBroadphaseHandle());
}

void Physics::Impl::PushPairs() {
  btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const btBroadphasePair& p = pairs[i];
    for (const btBroadphaseProxy* proxy : {p.m_pProxy0, p.m_pProxy1}) {
      Entry& e =
          entries[static_cast<size_t>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex())];
      if (e.stale) Push(e);
    }
  }
}

void Physics::Impl::PushAll() {
  for (auto& e : entries)
    if (e.stale) Push(e);
}

inline void Physics::Impl::UpdateMass(Entry& e) {
  auto* body = static_cast<btRigidBody*>(e.object.get());
  const float mass = std::max(1.0e-4f, e.carrier->Mass());
  btVector3 inertia(0, 0, 0);
  e.shape->calculateLocalInertia(mass, inertia);
  body->setMassProps(mass, inertia);
  body->updateInertiaTensor();
}

void Physics::Impl::SyncAll(int& synced) {
  // Layers change rarely: only then is every object asked for its own.
  const bool layersChanged = world.LayerChanges() != seenLayerChanges;
  seenLayerChanges = world.LayerChanges();
  const size_t n = entries.size();
  for (size_t i = 0; i < n; ++i) {
    // The transforms live in scattered scene objects: ask for their placement well before it is read.
    if (i + 8 < n) __builtin_prefetch(&entries[i + 8].transform->LocalPosition());
    Entry& e = entries[i];
    if (e.transform->Version() != e.version) {
      Sync(e);
      ++synced;
    }
    if (layersChanged && e.owner->Layer() != e.layer) relayered.push_back(e.collider);
  }
}

void Physics::Impl::ReadBackBodies() {
  auto& bodies = dynamics->getNonStaticRigidBodies();
  for (int i = 0; i < bodies.size(); ++i) {
    btRigidBody* body = bodies[i];
    if (body->isKinematicObject() || !body->isActive() || body->getUserIndex() < 0) continue;
    Entry& e = entries[static_cast<size_t>(body->getUserIndex())];
    const btTransform& bt = body->getWorldTransform();
    const Quaternion rot = FromBt(bt.getRotation());
    e.worldCenter = FromBt(bt.getOrigin());
    const Vector3& c = e.collider->Center();
    e.transform->SetPosition(e.worldCenter - rot * Vector3::Scale(c, e.scale));
    e.transform->SetRotation(rot);
    e.version = e.transform->Version();
    e.moved = mark;
  }
}

void Physics::Add(Collider& c) {
  if (c.handle_ >= 0) return;
  Impl& m = *impl_;
  Entry e;
  e.collider = &c;
  e.transform = &c.GetTransform();
  e.owner = &c.GetSceneObject();
  e.ref = &c;
  e.id = m.nextId++;
  e.layer = c.GetSceneObject().Layer();
  RigidBody* attached = c.AttachedRigidBody();
  if (attached && &attached->GetSceneObject() == &c.GetSceneObject() && attached->handle_ < 0) e.carrier = attached;
  e.flags = (c.IsTrigger() ? kTrigger : 0) | (attached ? kHasBody : 0) |
            (e.carrier && !e.carrier->IsKinematic() ? kDynamic : 0);
  Vector3 pos;
  Quaternion rot;
  Placement(*e.transform, pos, rot, e.scale);
  e.shape = MakeShape(c, e.scale, e.sphereRadius);
  e.halfExtents = Impl::HalfExtents(*e.shape);
  e.center = c.Center();
  e.rotation = rot;
  e.worldCenter = pos + rot * Vector3::Scale(e.center, e.scale);
  const btTransform bt(ToBt(rot), ToBt(e.worldCenter));
  const int index = static_cast<int>(m.entries.size());
  const int group = static_cast<int>(1u << e.layer);
  const int mask = static_cast<int>(m.layerMatrix[e.layer] & c.CollidesWith().value);
  const int owner =
      static_cast<int>(attached ? attached->GetSceneObject().HandleIndex() : c.GetSceneObject().HandleIndex());

  if (e.carrier) {
    RigidBody& rb = *e.carrier;
    const bool kinematic = rb.IsKinematic();
    const float mass = kinematic ? 0.0f : std::max(1.0e-4f, rb.Mass());
    btVector3 inertia(0, 0, 0);
    if (!kinematic) e.shape->calculateLocalInertia(mass, inertia);
    e.motion = SmallBlocks::New<btMotionState, btDefaultMotionState>(bt);
    btRigidBody::btRigidBodyConstructionInfo info(mass, e.motion.get(), e.shape.get(), inertia);
    e.object = SmallBlocks::New<btCollisionObject, btRigidBody>(info);
    auto* raw = static_cast<btRigidBody*>(e.object.get());
    raw->setWorldTransform(bt);
    if (kinematic) {
      raw->setCollisionFlags(raw->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      raw->setActivationState(DISABLE_DEACTIVATION);
    } else {
      raw->setAngularFactor(btVector3(rb.freezeRotationX ? 0.0f : 1.0f, rb.freezeRotationY ? 0.0f : 1.0f,
                                      rb.freezeRotationZ ? 0.0f : 1.0f));
      raw->setLinearVelocity(ToBt(rb.pendingVelocity_));
    }
    if (c.IsTrigger()) raw->setCollisionFlags(raw->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    raw->setUserIndex(index);
    raw->setUserIndex2(e.flags);
    raw->setUserIndex3(owner);
    if (!rb.useGravity) raw->setFlags(raw->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    m.dynamics->addRigidBody(raw, group, mask);
    if (!rb.useGravity) raw->setGravity(btVector3(0, 0, 0));
    rb.handle_ = index;
  } else {
    auto obj = SmallBlocks::New<btCollisionObject>();
    obj->setCollisionShape(e.shape.get());
    obj->setWorldTransform(bt);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->setUserIndex(index);
    obj->setUserIndex2(e.flags);
    obj->setUserIndex3(owner);
    e.object = std::move(obj);
    m.dynamics->addCollisionObject(e.object.get(), group, mask);
    // Moved only through its transform: asleep for the library, which then leaves it alone.
    e.object->forceActivationState(ISLAND_SLEEPING);
  }
  e.version = e.transform->Version();
  e.moved = m.mark;
  if (m.grid) e.rect = m.grid->CoverOf(e.object->getBroadphaseHandle());
  m.entries.push_back(std::move(e));
  c.handle_ = index;
}

void Physics::Remove(Collider& c) {
  if (c.handle_ < 0) return;
  Impl& m = *impl_;
  const size_t index = static_cast<size_t>(c.handle_);
  Entry& e = m.entries[index];
  m.EndOverlaps(e.id);
  if (e.carrier) {
    if (!e.carrier->IsKinematic())
      e.carrier->pendingVelocity_ = FromBt(static_cast<btRigidBody*>(e.object.get())->getLinearVelocity());
    e.carrier->handle_ = -1;
  }
  m.RemoveFromLibrary(e);
  c.handle_ = -1;
  if (index + 1 != m.entries.size()) {
    e = std::move(m.entries.back());
    e.collider->handle_ = static_cast<int32_t>(index);
    e.object->setUserIndex(static_cast<int>(index));
    if (e.carrier) e.carrier->handle_ = static_cast<int32_t>(index);
  }
  m.entries.pop_back();
}

void Physics::SyncTransforms() {
  int synced = 0;
  SyncAll(synced);
}

void Physics::SyncAll(int& synced) {
  impl_->SyncAll(synced);
  if (impl_->relayered.empty()) return;
  for (Collider* c : impl_->relayered) {
    Remove(*c);
    Add(*c);
  }
  impl_->relayered.clear();
}

Bounds Physics::BoundsOf(const Collider& c) const {
  Entry& e = impl_->entries[static_cast<size_t>(c.handle_)];
  if (e.stale) impl_->Push(e);
  btVector3 a, b;
  impl_->broadphase->getAabb(e.object->getBroadphaseHandle(), a, b);
  return Bounds::FromMinMax(FromBt(a), FromBt(b));
}

}  // namespace Platform
