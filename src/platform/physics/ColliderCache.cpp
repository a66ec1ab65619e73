// The per-collider cache: colliders enter and leave the simulation, and moved transforms are copied in.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/internal/PhysicsImpl.h"

namespace Platform {

using namespace PhysicsDetail;

namespace {

// Builds the library shape with the object's scale already applied, so a scale change needs a new
// shape. sphereRadius comes back as -1 for anything but a sphere, which is how WorldAabb and
// SetQuickExtent tell the two apart. Mirrored objects have negative scales, hence the absolute
// values.
SmallBlocks::Ptr<btCollisionShape> MakeShape(const Collider& c, const Vector3& lossy, float& sphereRadius) {
  const Vector3 s{std::fabs(lossy.x), std::fabs(lossy.y), std::fabs(lossy.z)};
  sphereRadius = -1.0f;
  switch (c.Shape()) {
    case ColliderShape::Box: {
      // The library takes half edges: size (2, 4, 6) at scale (1, 1, 0.5) gives (1, 2, 1.5).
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
      // The library's capsule height runs between the cap centres, so both caps are taken off.
      // Radius 0.5 and height 2 at scale 1 leave 1; if x is scaled by 2 on a y capsule, the radius
      // becomes 1 and nothing is left, which makes a sphere.
      const float cyl = std::max(0.0f, cap.Height() * along - 2.0f * r);
      if (axis == 0) return SmallBlocks::New<btCollisionShape, btCapsuleShapeX>(r, cyl);
      if (axis == 2) return SmallBlocks::New<btCollisionShape, btCapsuleShapeZ>(r, cyl);
      return SmallBlocks::New<btCollisionShape, btCapsuleShape>(r, cyl);
    }
  }
  return SmallBlocks::New<btCollisionShape, btSphereShape>(0.5f);
}

void ReadPlacement(const Transform& t, Vector3& pos, Quaternion& rot, Vector3& scale) {
  // A root's local values are its world values, so the parent chain is only consulted when there
  // is one.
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

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);  // the browser's library has no std::bit_cast
  return u;
}

bool SameBits(const Vector3& a, const Vector3& b) {
  // Differing bits are gathered without branching. Unlike ==, this tells 0 from -0.
  return ((Bits(a.x) ^ Bits(b.x)) | (Bits(a.y) ^ Bits(b.y)) | (Bits(a.z) ^ Bits(b.z))) == 0;
}

}  // namespace

void Physics::Impl::RemoveFromLibrary(Entry& e) {
  // The carrier is set exactly when Add made a btRigidBody, so it decides both the cast and which
  // removal call matches the way the object was added.
  if (e.carrier) dynamics->removeRigidBody(static_cast<btRigidBody*>(e.object.get()));
  else dynamics->removeCollisionObject(e.object.get());
}

// The body of the step's hot loop (SyncAll): kept inside it, whatever the compiler would weigh.
[[gnu::always_inline]] inline void Physics::Impl::Sync(size_t i) {
  Entry& e = entries[i];
  Placement& p = placements[i];
  Quaternion& rotation = rotations[i];
  Vector3 pos, scale;
  ReadPlacement(*p.transform, pos, rotation, scale);
  // The scale is part of the shape, so only a scale change rebuilds it. The object must then be
  // pointed at the new shape, and the half extents must be current before SetQuickExtent reads
  // them.
  if (!(scale == p.scale)) {
    p.scale = scale;
    e.shape = MakeShape(*e.collider, scale, e.sphereRadius);
    e.halfExtents = HalfExtents(*e.shape);
    e.object->setCollisionShape(e.shape.get());
    if (e.flags & kDynamic) UpdateMass(e);
    SetQuickExtent(i);
  }
  const Vector3& c = e.center;
  // The offset is scaled, then rotated, then added to the position. Without an offset the rotation
  // can't move the centre, so that work is skipped.
  p.worldCenter = (c.x == 0.0f && c.y == 0.0f && c.z == 0.0f) ? pos : pos + rotation * Vector3::Scale(c, scale);
  p.version = p.transform->Version();
  p.moved = mark;
  // Colliders that belong to a body, and all colliders when there is no grid, are written to the
  // library on every move.
  if (e.flags & (kDynamic | kHasBody) || !grid) {
    pushes.push_back(static_cast<uint32_t>(i));
    return;
  }
  // A plain collider moved by its transform: the library only hears of it when it changes grid
  // cells, or when it is about to be tested (see PushPairs).
  Vector3 mn, mx;
  WorldAabb(e, p, rotation, mn, mx);
  p.stale = true;
  // While the new box stays within the cells recorded at the last push, the grid's lists remain
  // right and the row just stays stale.
  if (!grid->Covers(p.cover, ToBt(mn), ToBt(mx))) pushes.push_back(static_cast<uint32_t>(i));
}

inline void Physics::Impl::WorldAabb(const Entry& e, const Placement& p, const Quaternion& rotation, Vector3& mn,
                                     Vector3& mx) {
  Vector3 h = e.halfExtents;
  // A sphere's box does not change with rotation. For other shapes each world half extent sums the
  // local ones weighted by the absolute matrix row: (1, 2, 3) turned 90 degrees about z becomes
  // (2, 1, 3).
  if (e.sphereRadius < 0.0f) {
    const Matrix4x4 m = Matrix4x4::TRS(Vector3{}, rotation, Vector3{1, 1, 1});
    Vector3 w;
    for (int row = 0; row < 3; ++row)
      w[row] = std::fabs(m.m[0][row]) * h.x + std::fabs(m.m[1][row]) * h.y + std::fabs(m.m[2][row]) * h.z;
    h = w;
  }
  mn = p.worldCenter - h;
  mx = p.worldCenter + h;
}

inline Vector3 Physics::Impl::HalfExtents(const btCollisionShape& shape) {
  btVector3 mn, mx;
  // Asking the shape itself keeps these extents in line with the box Push gets from the same call.
  // The shapes made here are centred on their origin, so half the span describes them fully.
  shape.getAabb(btTransform::getIdentity(), mn, mx);
  return FromBt((mx - mn) * 0.5f);
}

inline void Physics::Impl::SetQuickExtent(size_t i) {
  const Entry& e = entries[i];
  const Vector3& h = e.halfExtents;
  const Vector3& c = e.center;
  // The quick path takes the box as position plus or minus one number, which holds only for a
  // sphere without offset or body. Requiring the grid here lets SyncAll use it unchecked on that
  // path; -1 sends the row through Sync.
  const bool quick = grid && !(e.flags & (kDynamic | kHasBody)) && e.sphereRadius >= 0.0f && h.x == h.y && h.y == h.z &&
                     c.x == 0.0f && c.y == 0.0f && c.z == 0.0f;
  placements[i].quickExtent = quick ? h.x : -1.0f;
}

// Writes one cached placement into the library and brings the broadphase box and the recorded
// cells up to date with it.
inline void Physics::Impl::Push(size_t i) {
  Entry& e = entries[i];
  Placement& p = placements[i];
  p.stale = false;
  const btTransform bt(ToBt(rotations[i]), ToBt(p.worldCenter));
  e.object->setWorldTransform(bt);
  e.object->setInterpolationWorldTransform(bt);
  // The library reads a kinematic body's pose from its motion state, so an old pose left there
  // would undo the move.
  if (e.motion) e.motion->setWorldTransform(bt);
  // A sleeping body would otherwise stay asleep at its new place.
  if (e.flags & kDynamic) e.object->activate(true);
  btVector3 mn, mx;
  e.shape->getAabb(bt, mn, mx);
  broadphase->setAabb(e.object->getBroadphaseHandle(), mn, mx, &dispatcher);
  if (grid) {
    // The cells are read after setAabb, since that call may have changed them. Later Covers tests
    // compare against this record.
    rects[i] = grid->CoverOf(e.object->getBroadphaseHandle());
    p.cover = GridBroadphase::Edges::Of(rects[i]);
  }
}

void Physics::Impl::PushPairs() {
  btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const btBroadphasePair& p = pairs[i];
    for (const btBroadphaseProxy* proxy : {p.m_pProxy0, p.m_pProxy1}) {
      // The user index is the row in entries and its parallel arrays, which is why Remove rewrites
      // it when a row moves.
      const auto i = static_cast<size_t>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
      // Only colliders in a candidate pair are about to be tested, so the others can stay stale.
      // One that appears in several pairs is pushed once, as Push clears the flag.
      if (placements[i].stale) Push(i);
    }
  }
}

// Brings the library up to date for every stale collider, paired or not, at the cost of a pass
// over all rows.
void Physics::Impl::PushAll() {
  for (size_t i = 0; i < placements.size(); ++i)
    if (placements[i].stale) Push(i);
}

inline void Physics::Impl::UpdateMass(Entry& e) {
  auto* body = static_cast<btRigidBody*>(e.object.get());
  // The library treats zero mass as immovable, so a dynamic body gets at least a tiny one. The
  // cast above relies on callers passing only entries flagged kDynamic.
  const float mass = std::max(1.0e-4f, e.carrier->Mass());
  btVector3 inertia(0, 0, 0);
  e.shape->calculateLocalInertia(mass, inertia);
  body->setMassProps(mass, inertia);
  body->updateInertiaTensor();
}

// Works in two passes: the first finds moved transforms by their version and refreshes the cached
// rows, the second pushes those the library must hear of. Colliders whose layer changed are only
// collected, because re-adding one reorders the rows this loop and the push list index.
void Physics::Impl::SyncAll(int& syncedOut) {
  // Layers change rarely: only then is every object asked for its own.
  const bool layersChanged = world.LayerChanges() != seenLayerChanges;
  seenLayerChanges = world.LayerChanges();
  const size_t n = placements.size();
  Placement* rows = placements.data();
  Quaternion* rots = rotations.data();
  const uint32_t now = mark;  // in locals, as the stores below could alias them
  int synced = 0;
  for (size_t i = 0; i < n; ++i) {
    // The transforms live in scattered scene objects: ask for their placement well before it is read
    // (a pooled object's transform has its hot fields in one line).
    if (i + 32 < n) __builtin_prefetch(&rows[i + 32].transform->LocalPosition());
    Placement& p = rows[i];
    const Transform& t = *p.transform;
    if (t.Version() != p.version) {
      ++synced;
      // The quick path of a plain sphere on a root object, the same steps as Sync's for that case. The
      // scale is compared bit for bit: a scale equal only as floats (a zero's sign) takes Sync, which
      // gives the same result.
      if (p.quickExtent >= 0.0f && !t.GetParent() && SameBits(t.LocalScale(), p.scale)) {
        const Vector3& pos = t.LocalPosition();
        rots[i] = t.LocalRotation();
        p.worldCenter = pos;
        p.version = t.Version();
        p.moved = now;
        // The library now lags behind the cache; Push clears this, either below or when the
        // collider is about to be tested.
        p.stale = true;
        const float h = p.quickExtent;
        const btVector3 mn(pos.x - h, pos.y - h, pos.z - h), mx(pos.x + h, pos.y + h, pos.z + h);
        if (!grid->Covers(p.cover, mn, mx)) pushes.push_back(static_cast<uint32_t>(i));
      } else {
        Sync(i);
      }
    }
    if (layersChanged && entries[i].owner->Layer() != entries[i].layer) relayered.push_back(entries[i].collider);
  }
  syncedOut += synced;
  // The pushes, in the order the loop found them (the order of the grid's pairs): a few hundred a step
  // in a big crowd, each reading library objects and grid lists far apart, which are asked for level by
  // level for a chunk of them first (a chunk's worth stays in the cache).
  constexpr size_t kChunk = 64;
  // With 150 pushes the chunks are 0 to 64, 64 to 128 and 128 to 150.
  for (size_t begin = 0; begin < pushes.size(); begin += kChunk) {
    const size_t end = std::min(pushes.size(), begin + kChunk);
    for (size_t k = begin; k < end; ++k) {
      const Entry& e = entries[pushes[k]];
      const char* object = reinterpret_cast<const char*>(e.object.get());
      for (int line = 0; line < 4; ++line) __builtin_prefetch(object + 64 * line);  // both transforms, the handle
      __builtin_prefetch(e.shape.get());
    }
    if (grid)
      for (int depth = 0; depth < 3; ++depth)
        for (size_t k = begin; k < end; ++k)
          grid->Prefetch(entries[pushes[k]].object->getBroadphaseHandle(), rects[pushes[k]], depth);
    for (size_t k = begin; k < end; ++k) Push(pushes[k]);
  }
  // The entries are row numbers, valid only until a collider is added or removed, so none may stay
  // for the next call.
  pushes.clear();
}

// Copies what the library simulated back into the transforms, the opposite direction to SyncAll.
void Physics::Impl::ReadBackBodies() {
  auto& bodies = dynamics->getNonStaticRigidBodies();
  for (int i = 0; i < bodies.size(); ++i) {
    btRigidBody* body = bodies[i];
    // Kinematic bodies follow their transform rather than drive it, and sleeping ones have not
    // moved. A negative index would not name a row.
    if (body->isKinematicObject() || !body->isActive() || body->getUserIndex() < 0) continue;
    const auto at = static_cast<size_t>(body->getUserIndex());
    Entry& e = entries[at];
    Placement& p = placements[at];
    const btTransform& bt = body->getWorldTransform();
    const Quaternion rot = FromBt(bt.getRotation());
    p.worldCenter = FromBt(bt.getOrigin());
    const Vector3& c = e.collider->Center();
    // Undoes the centre offset applied in Sync: with centre (0, 1, 0), scale 2 and no rotation, a
    // body at height 5 puts the object at height 3.
    p.transform->SetPosition(p.worldCenter - rot * Vector3::Scale(c, p.scale));
    p.transform->SetRotation(rot);
    // Taken after both setters, so the next SyncAll does not mistake this write for a move from
    // outside and push it back.
    p.version = p.transform->Version();
    p.moved = mark;
  }
}

// Enters a collider into the library and appends its row to the parallel arrays. A collider that
// already has a handle is left alone.
void Physics::Add(Collider& c) {
  if (c.handle_ >= 0) return;
  Impl& m = *impl_;
  Entry e;
  Placement p;
  e.collider = &c;
  p.transform = &c.GetTransform();
  e.owner = &c.GetSceneObject();
  e.ref = &c;
  e.id = m.nextId++;
  e.layer = c.GetSceneObject().Layer();
  RigidBody* attached = c.AttachedRigidBody();
  // One collider carries the body: the first added on the body's own object. Further colliders
  // there, and those on child objects, become static library objects that follow their transforms,
  // though they still get kHasBody.
  if (attached && &attached->GetSceneObject() == &c.GetSceneObject() && attached->handle_ < 0) e.carrier = attached;
  e.flags = (c.IsTrigger() ? kTrigger : 0) | (attached ? kHasBody : 0) |
            (e.carrier && !e.carrier->IsKinematic() ? kDynamic : 0);
  Vector3 pos;
  Quaternion rot;
  ReadPlacement(*p.transform, pos, rot, p.scale);
  e.shape = MakeShape(c, p.scale, e.sphereRadius);
  e.halfExtents = Impl::HalfExtents(*e.shape);
  e.center = c.Center();
  p.worldCenter = pos + rot * Vector3::Scale(e.center, p.scale);
  const btTransform bt(ToBt(rot), ToBt(p.worldCenter));
  const int index = static_cast<int>(m.entries.size());
  // The layer becomes a single bit, so layer 3 gives 8. The mask keeps only layers that both the
  // world's matrix row and the collider itself allow.
  const int group = static_cast<int>(1u << e.layer);
  const int mask = static_cast<int>(m.layerMatrix[e.layer] & c.CollidesWith().value);
  // Colliders attached to the same body share that body's object as owner, whichever child they
  // sit on.
  const int owner =
      static_cast<int>(attached ? attached->GetSceneObject().HandleIndex() : c.GetSceneObject().HandleIndex());

  if (e.carrier) {
    RigidBody& rb = *e.carrier;
    const bool kinematic = rb.IsKinematic();
    // The library expects zero mass for bodies it does not move by forces.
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
      // A kinematic body is moved from outside, so it must not fall asleep when it has been still
      // for a while.
      raw->setActivationState(DISABLE_DEACTIVATION);
    } else {
      raw->setAngularFactor(btVector3(rb.freezeRotationX ? 0.0f : 1.0f, rb.freezeRotationY ? 0.0f : 1.0f,
                                      rb.freezeRotationZ ? 0.0f : 1.0f));
      // Remove saves the velocity here, so a rebuild in mid-flight does not stop the body.
      raw->setLinearVelocity(ToBt(rb.pendingVelocity_));
    }
    if (c.IsTrigger()) raw->setCollisionFlags(raw->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    raw->setUserIndex(index);
    raw->setUserIndex2(e.flags);
    raw->setUserIndex3(owner);
    // The flag must be set before the body is added, as addRigidBody otherwise gives it the
    // world's gravity.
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
  // Recorded so that the first sync does not treat the collider as moved.
  p.version = p.transform->Version();
  p.moved = m.mark;
  GridBroadphase::Rect rect{};
  if (m.grid) {
    // The broadphase handle exists only once the object has been added to the world, so the cells
    // can't be read earlier.
    rect = m.grid->CoverOf(e.object->getBroadphaseHandle());
    p.cover = GridBroadphase::Edges::Of(rect);
  }
  // The four arrays share one index and must grow together. SetQuickExtent comes after them
  // because it reads the new row.
  m.entries.push_back(std::move(e));
  m.placements.push_back(p);
  m.rotations.push_back(rot);
  m.rects.push_back(rect);
  m.SetQuickExtent(static_cast<size_t>(index));
  c.handle_ = index;
}

// Takes a collider out and fills its row with the last one, so removal costs the same however many
// there are, but row order is not kept.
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
  // The library has to let go of the object before the entry that owns it is overwritten or
  // popped.
  m.RemoveFromLibrary(e);
  c.handle_ = -1;
  // Removing row 1 of 4 moves row 3 into its place, so that collider's handle, its user index and
  // its carrier's handle all become 1. The last row needs no move, only the pops.
  if (index + 1 != m.entries.size()) {
    e = std::move(m.entries.back());
    e.collider->handle_ = static_cast<int32_t>(index);
    e.object->setUserIndex(static_cast<int>(index));
    if (e.carrier) e.carrier->handle_ = static_cast<int32_t>(index);
    m.placements[index] = m.placements.back();
    m.rotations[index] = m.rotations.back();
    m.rects[index] = m.rects.back();
  }
  m.entries.pop_back();
  m.placements.pop_back();
  m.rotations.pop_back();
  m.rects.pop_back();
}

void Physics::SyncTransforms() {
  int synced = 0;
  SyncAll(synced);
}

void Physics::SyncAll(int& synced) {
  impl_->SyncAll(synced);
  if (impl_->relayered.empty()) return;
  // Group and mask are fixed when an object is added, so a new layer takes effect by leaving and
  // entering again. The list holds pointers because each Remove can change row numbers.
  for (Collider* c : impl_->relayered) {
    Remove(*c);
    Add(*c);
  }
  impl_->relayered.clear();
}

// Needs a collider that is in the simulation, as its handle is used unchecked. A stale row is
// pushed first, so the box matches the last sync; a transform moved since then is not noticed.
Bounds Physics::BoundsOf(const Collider& c) const {
  const auto i = static_cast<size_t>(c.handle_);
  Entry& e = impl_->entries[i];
  if (impl_->placements[i].stale) impl_->Push(i);
  btVector3 a, b;
  impl_->broadphase->getAabb(e.object->getBroadphaseHandle(), a, b);
  return Bounds::FromMinMax(FromBt(a), FromBt(b));
}

}  // namespace Platform
