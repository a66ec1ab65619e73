/*
 * Simulates colliders and rigid bodies of the scene on top of Bullet, reports trigger and contact
 * events to components, and answers ray, bounds and velocity queries. Each registered collider
 * owns one Entry; its index is kept as handle_ in the collider and as the user index of the Bullet
 * object, so either side can find it. A fixed step copies changed transforms in, steps the
 * library, writes awake dynamic bodies back, tests trigger pairs, gathers contacts and calls
 * component hooks last. Plain colliders in the grid may lag behind in the library and are marked
 * stale; they must be pushed before the library reads them.
 */
#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/SmallBlocks.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/BlockVector.h"
#include "platform/physics/GridBroadphase.h"
#include "platform/physics/PairTable.h"
#include "platform/physics/RigidBody.h"

namespace Platform {

using PhysicsDetail::BlockVector;
using PhysicsDetail::GridBroadphase;
using PhysicsDetail::PairTable;

namespace {

// Flags kept in each collision object's user index 2, read by the pair filter.
enum EntryFlags : int { kTrigger = 1, kHasBody = 2, kDynamic = 4 };
// Contact points farther apart than this are kept by the library for stability but are not touching.
constexpr float kTouchSlop = 1.0e-3f;

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Decides which overlapping boxes become pairs at all. It reads user indices 2 and 3, so Add has
// to set them before the object enters the world.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Both sides must agree: the group bit of each has to be in the mask of the other, so one
    // refusal drops the pair.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const int fa = a->getUserIndex2(), fb = b->getUserIndex2();
    if (fa & fb & kTrigger) return false;                       // triggers do not detect triggers
    // For example a trigger (1) beside a plain collider (0) passes, while a plain floor (0) beside
    // a plain wall (0) is dropped before it costs anything.
    if (!((fa | fb) & (kTrigger | kHasBody))) return false;     // two plain colliders report nothing
    // Index 3 is the handle index of the scene object that carries the attached body, or of the
    // collider's own object when it has no body.
    return a->getUserIndex3() != b->getUserIndex3();            // parts of one body never meet
  }
};

// Trigger pairs get our own exact test after the step; the library's narrow phase skips them.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // The pair itself stays in the pair cache, without contact points, and DetectTriggers finds it
  // there.
  if ((a->getUserIndex2() | b->getUserIndex2()) & kTrigger) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

/// The library's world without simulation islands: islands sort every collision object each step,
/// which dominates when thousands of colliders rest or are moved by their transforms. Bodies are
/// solved as one group and sleep one by one.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  // With this pass empty, waking by touch is done in solveConstraints and falling asleep in
  // updateActivationState.
  void calculateSimulationIslands() override {}
  // Colliders without a body are kept up to date by our sync; only bodies need the library's passes.
  void updateAabbs() override {
    // A sleeping body keeps its last box; if its transform is changed meanwhile, Push sends the
    // new one.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      if (m_nonStaticRigidBodies[i]->isActive()) updateSingleAabb(m_nonStaticRigidBodies[i]);
  }
  void saveKinematicState(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* b = m_nonStaticRigidBodies[i];
      if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING) b->saveKinematicState(timeStep);
    }
  }
  // Collects the awake bodies and the manifolds that touch at least one awake object, then hands
  // them to the solver as a single group. Only contacts are solved: the constraint list passed on
  // is null with a count of 0.
  void solveConstraints(btContactSolverInfo& info) override {
    // Scratch lists sized with headroom once, so a new peak of touching bodies does not allocate in play.
    if (bodies_.capacity() == 0) {
      bodies_.reserve(64);
      manifolds_.reserve(256);
    }
    // Clearing keeps the capacity, so the lists are refilled without allocating.
    bodies_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      if (m_nonStaticRigidBodies[i]->isActive()) bodies_.push_back(m_nonStaticRigidBodies[i]);
    manifolds_.clear();
    const int n = m_dispatcher1->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = m_dispatcher1->getManifoldByIndexInternal(i);
      // A manifold can outlive its contact points while the boxes still overlap, and an empty one
      // has nothing to solve.
      if (m->getNumContacts() == 0) continue;
      auto* b0 = const_cast<btCollisionObject*>(m->getBody0());
      auto* b1 = const_cast<btCollisionObject*>(m->getBody1());
      // This also skips a sleeping body resting on a plain collider, since plain colliders are
      // kept asleep.
      if (!b0->isActive() && !b1->isActive()) continue;
      // Something awake touches a sleeper: wake it, as an island would.
      if (!b0->isActive() && !b0->isStaticOrKinematicObject() && b1->hasContactResponse()) {
        // From here on the body counts as active, so a later manifold with the same body does not
        // list it twice. With A awake and B and C asleep, the order A-B, B-C wakes both in this
        // pass; in the order B-C, A-B the first manifold is skipped and C has to wait for a later
        // step.
        b0->activate();
        bodies_.push_back(b0);
      }
      if (!b1->isActive() && !b1->isStaticOrKinematicObject() && b0->hasContactResponse()) {
        b1->activate();
        bodies_.push_back(b1);
      }
      manifolds_.push_back(m);
    }
    if (bodies_.empty()) return;
    m_constraintSolver->prepareSolve(static_cast<int>(bodies_.size()), static_cast<int>(manifolds_.size()));
    m_constraintSolver->solveGroup(bodies_.data(), static_cast<int>(bodies_.size()), manifolds_.data(),
                                   static_cast<int>(manifolds_.size()), nullptr, 0, info, m_debugDrawer, m_dispatcher1);
    m_constraintSolver->allSolved(info, m_debugDrawer);
  }
  // The base class only marks a slow body as WANTS_DEACTIVATION; its island pass would normally
  // turn that into sleep. That pass is empty here, so each marked body is put to sleep on its own,
  // with its velocities cleared so that it does not drift on when it wakes.
  void updateActivationState(btScalar dt) override {
    btDiscreteDynamicsWorld::updateActivationState(dt);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* b = m_nonStaticRigidBodies[i];
      if (b->getActivationState() == WANTS_DEACTIVATION && !b->isKinematicObject()) {
        b->setActivationState(ISLAND_SLEEPING);
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
      }
    }
  }

 private:
  // Scratch lists of borrowed pointers, refilled on each solve and not to be read between steps.
  std::vector<btCollisionObject*> bodies_;
  std::vector<btPersistentManifold*> manifolds_;
};

// What every step's sync reads and writes comes first: a moving collider touches two cache lines of it.
struct alignas(64) Entry {
  Transform* transform = nullptr;
  // The transform version at the last sync; a difference from the transform's current version
  // makes SyncAll call Sync.
  uint32_t version = 0;
  uint32_t moved = 0;  // step mark of the last transform change
  // The same EntryFlags value that user index 2 of the library object holds.
  int flags = 0;
  float sphereRadius = -1.0f;  // world radius when the shape is a sphere (fast trigger test)
  Vector3 scale{1, 1, 1};
  Vector3 center;       // the collider's centre, cached (changing it re-enters the collider)
  Vector3 halfExtents;  // of the shape in world units, before rotation
  Vector3 worldCenter;
  Quaternion rotation;
  GridBroadphase::Rect rect{};  // grid cells covered (grid only)
  bool stale = false;           // the library's copy of the placement lags behind worldCenter/rotation
  Collider* collider = nullptr;
  const SceneObject* owner = nullptr;
  RigidBody* carrier = nullptr;  // the body this collider carries in the library, if any
  Ref<Collider> ref;
  // One of each per collider: small blocks, which a city of them fills page by huge page.
  SmallBlocks::Ptr<btCollisionShape> shape;
  // Null for colliders that carry no body. The body keeps plain pointers to the shape and motion
  // state, and members are destroyed in reverse order, so the object goes before both.
  SmallBlocks::Ptr<btMotionState> motion;
  SmallBlocks::Ptr<btCollisionObject> object;
  // Key half in the trigger pair table. Unlike the index, it stays the same when Remove moves the
  // entry to another slot.
  uint32_t id = 0;
  // The layer that the library's group and mask were built from; a mismatch with the owner makes
  // the collider re-enter.
  int layer = 0;
};

// Holds references rather than pointers, because a hook may destroy either collider before the
// event is delivered.
struct TriggerEvent {
  Ref<Collider> trigger;
  Ref<Collider> other;
  bool enter = false;
};

// Describes a run in the shared points list: with first 6 and count 2, points 6 and 7 are for a,
// and 8 and 9 for b.
struct ContactEvent {
  Ref<Collider> a;
  Ref<Collider> b;
  uint32_t first = 0;  // points for a, then the same number for b
  uint32_t count = 0;
};

struct PairTest : btCollisionWorld::ContactResultCallback {
  bool hit = false;
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                           int, int) override {
    // Strictly below zero, so surfaces that merely touch do not overlap, as in the sphere test of
    // Overlaps.
    if (cp.getDistance() < 0.0f) hit = true;
    return 0;
  }
};

// Builds the shape at world scale and sets sphereRadius, which stays at -1 for everything but a
// sphere collider. The centre offset is not part of the shape; it goes into the entry's
// worldCenter.
SmallBlocks::Ptr<btCollisionShape> MakeShape(const Collider& c, const Vector3& lossy, float& sphereRadius) {
  // A mirrored object has negative scale, but extents must stay positive.
  const Vector3 s{std::fabs(lossy.x), std::fabs(lossy.y), std::fabs(lossy.z)};
  sphereRadius = -1.0f;
  switch (c.Shape()) {
    case ColliderShape::Box: {
      // The library takes half extents: size (2, 1, 4) at scale (1, 3, 1) gives (1, 1.5, 2).
      const Vector3 h = Vector3::Scale(static_cast<const BoxCollider&>(c).Size(), s) * 0.5f;
      return SmallBlocks::New<btCollisionShape, btBoxShape>(btVector3(h.x, h.y, h.z));
    }
    case ColliderShape::Sphere: {
      // A sphere cannot be stretched, so the largest axis scale sets its radius.
      sphereRadius = static_cast<const SphereCollider&>(c).Radius() * std::max({s.x, s.y, s.z});
      return SmallBlocks::New<btCollisionShape, btSphereShape>(sphereRadius);
    }
    case ColliderShape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      const int axis = std::clamp(cap.Direction(), 0, 2);
      const float along = s[axis];
      // The larger scale of the two other axes widens the radius; for axis 1 these are axes 2 and
      // 0.
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float r = cap.Radius() * across;
      // Height includes the round caps, while the library wants only the straight part. Height 2
      // and radius 0.5 leave 1; height 0.5 with that radius would give -0.5 and is raised to 0,
      // which makes a ball.
      const float cyl = std::max(0.0f, cap.Height() * along - 2.0f * r);
      if (axis == 0) return SmallBlocks::New<btCollisionShape, btCapsuleShapeX>(r, cyl);
      if (axis == 2) return SmallBlocks::New<btCollisionShape, btCapsuleShapeZ>(r, cyl);
      return SmallBlocks::New<btCollisionShape, btCapsuleShape>(r, cyl);
    }
  }
  // Reached only for a shape kind not handled above. sphereRadius remains -1, so such an entry
  // takes the library's pair test.
  return SmallBlocks::New<btCollisionShape, btSphereShape>(0.5f);
}

// Without a parent the local values already are the world values, so the walk up the hierarchy is
// saved.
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

// Member order matters: the dispatcher is built from config, and dynamics points to the
// dispatcher, broadphase, solver and filter, so it is declared after them and destroyed before
// them.
struct Physics::Impl {
  Impl(World& w, const PhysicsDesc& d) : world(w), desc(d), dispatcher(&config) {
    switch (desc.broadphase) {
      case Broadphase::Grid: {
        auto g = std::make_unique<GridBroadphase>(desc.cellSize);
        // A borrowed view of the broadphase owned below; it is null for the other kinds, and then
        // Sync pushes every change at once.
        grid = g.get();
        broadphase = std::move(g);
        break;
      }
      case Broadphase::SweepAndPrune:
        broadphase = std::make_unique<bt32BitAxisSweep3>(ToBt(desc.worldMin), ToBt(desc.worldMax), 1u << 18);
        break;
      case Broadphase::Dbvt: broadphase = std::make_unique<btDbvtBroadphase>(); break;
    }
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&NearCallback);
    dynamics = std::make_unique<DynamicsWorld>(&dispatcher, broadphase.get(), &solver, &config);
    dynamics->setGravity(ToBt(desc.gravity));
    // Our sync updates the boxes of colliders moved through their transforms; the library only
    // needs to update its awake bodies.
    dynamics->setForceUpdateAllAabbs(false);
    // Bit b of word a says that layers a and b may meet, so at first all do.
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), 0xFFFFFFFFu);
    // Room for a typical step's events up front: the first entries and exits of a run then allocate nothing.
    constexpr size_t kEvents = 64;
    keys.reserve(kEvents);
    relayered.reserve(kEvents);
    triggerEvents.reserve(kEvents);
    pendingExits.reserve(kEvents);
    dispatchTriggers.reserve(2 * kEvents);
    contactEvents.reserve(kEvents);
    points.reserve(4 * kEvents);
  }
  // Needs the registered colliders and bodies to be alive still, since their handles are reset to
  // -1 through plain pointers. The library must let go of the objects before the entries that own
  // them are cleared.
  ~Impl() {
    for (auto& e : entries) {
      RemoveFromLibrary(e);
      e.collider->handle_ = -1;
      if (e.carrier) e.carrier->handle_ = -1;
    }
    entries.clear();
  }

  // Has to mirror the way Add entered the object: a body is also on the library's list of rigid
  // bodies, a plain collider is not.
  void RemoveFromLibrary(Entry& e) {
    if (e.carrier) dynamics->removeRigidBody(static_cast<btRigidBody*>(e.object.get()));
    else dynamics->removeCollisionObject(e.object.get());
  }

  // Refreshes the cached placement from the transform and decides whether the library must hear of
  // it now or can wait.
  void Sync(Entry& e) {
    Vector3 pos, scale;
    Placement(*e.transform, pos, e.rotation, scale);
    if (!(scale == e.scale)) {
      e.scale = scale;
      e.shape = MakeShape(*e.collider, scale, e.sphereRadius);
      e.halfExtents = HalfExtents(*e.shape);
      // The assignment above released the old shape, and the object holds only a plain pointer, so
      // it must be given the new one before anything else reads it.
      e.object->setCollisionShape(e.shape.get());
      if (e.flags & kDynamic) UpdateMass(e);
    }
    const Vector3& c = e.center;
    // The centre offset is scaled, then rotated: centre (1, 0, 0) at scale 2 without rotation lies
    // 2 units along x from the position.
    e.worldCenter = (c.x == 0.0f && c.y == 0.0f && c.z == 0.0f) ? pos : pos + e.rotation * Vector3::Scale(c, scale);
    e.version = e.transform->Version();
    // Makes DetectTriggers test this entry's pairs again in the coming step.
    e.moved = mark;
    if (e.flags & (kDynamic | kHasBody) || !grid) {
      Push(e);
      return;
    }
    // A plain collider moved by its transform: the library only hears of it when it changes grid
    // cells, or when it is about to be tested (see PushPairs).
    Vector3 mn, mx;
    WorldAabb(e, mn, mx);
    // Must be set before the call below, because Push clears it.
    e.stale = true;
    if (!grid->Covers(e.rect, ToBt(mn), ToBt(mx))) Push(e);
  }

  /// The box of the shape at the entry's placement, from its half extents (rounded by the margin).
  static void WorldAabb(const Entry& e, Vector3& mn, Vector3& mx) {
    Vector3 h = e.halfExtents;
    if (e.sphereRadius < 0.0f) {
      const Matrix4x4 m = Matrix4x4::TRS(Vector3{}, e.rotation, Vector3{1, 1, 1});
      // Each world axis gathers the absolute share of each rotated local axis. Half extents (2, 1,
      // 1) turned 90 degrees about z become (1, 2, 1).
      Vector3 w;
      for (int row = 0; row < 3; ++row)
        w[row] = std::fabs(m.m[0][row]) * h.x + std::fabs(m.m[1][row]) * h.y + std::fabs(m.m[2][row]) * h.z;
      h = w;
    }
    mn = e.worldCenter - h;
    mx = e.worldCenter + h;
  }

  static Vector3 HalfExtents(const btCollisionShape& shape) {
    btVector3 mn, mx;
    shape.getAabb(btTransform::getIdentity(), mn, mx);
    return FromBt((mx - mn) * 0.5f);
  }

  /// Gives the library the entry's current placement and box.
  void Push(Entry& e) {
    e.stale = false;
    const btTransform bt(ToBt(e.rotation), ToBt(e.worldCenter));
    e.object->setWorldTransform(bt);
    // Set together with the world transform, so the library does not work on from the old place.
    e.object->setInterpolationWorldTransform(bt);
    if (e.motion) e.motion->setWorldTransform(bt);
    // A sleeping body that was moved has to wake up, or it would hang where it was put.
    if (e.flags & kDynamic) e.object->activate(true);
    btVector3 mn, mx;
    e.shape->getAabb(bt, mn, mx);
    broadphase->setAabb(e.object->getBroadphaseHandle(), mn, mx, &dispatcher);
    // Read back after the box is set; later syncs compare against these cells to decide if a push
    // is needed.
    if (grid) e.rect = grid->CoverOf(e.object->getBroadphaseHandle());
  }

  /// Before the library reads placements: every collider that is part of a pair is brought up to date.
  void PushPairs() {
    btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      const btBroadphasePair& p = pairs[i];
      // Both proxies are copied into the list before the first Push, so the pair is not read again
      // after a call that updates the broadphase.
      for (const btBroadphaseProxy* proxy : {p.m_pProxy0, p.m_pProxy1}) {
        Entry& e = entries[static_cast<size_t>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex())];
        if (e.stale) Push(e);
      }
    }
  }

  // For ray casts, which can meet colliders that are in no pair and so were not reached by
  // PushPairs.
  void PushAll() {
    for (auto& e : entries)
      if (e.stale) Push(e);
  }

  // Only for entries with kDynamic: they have a carrier, and their object is a btRigidBody.
  void UpdateMass(Entry& e) {
    auto* body = static_cast<btRigidBody*>(e.object.get());
    // The library takes a mass of 0 to mean an immovable body, so a dynamic one gets at least a
    // tiny mass.
    const float mass = std::max(1.0e-4f, e.carrier->Mass());
    btVector3 inertia(0, 0, 0);
    e.shape->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
  }

  /// Copies moved transforms in; colliders whose object changed layer re-enter (returned in relayered).
  void SyncAll(int& synced) {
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
      // Only noted here: re-entering goes through Remove and Add, which reorder the entries this
      // loop is walking.
      if (layersChanged && e.owner->Layer() != e.layer) relayered.push_back(e.collider);
    }
  }

  /// Ends every trigger overlap of an entry leaving the simulation; the exits go out after the next step.
  void EndOverlaps(uint32_t id) {
    keys.clear();
    for (auto& r : inside.Slots())
      if (r.key != 0 && (static_cast<uint32_t>(r.key >> 32) == id || static_cast<uint32_t>(r.key) == id)) {
        pendingExits.push_back({r.trigger, r.other, false});
        keys.push_back(r.key);
      }
    // Erased after the walk, since Erase shifts records between slots and could carry one past the
    // loop.
    for (uint64_t k : keys) inside.Erase(k);
  }

  bool Overlaps(const Entry& t, const Entry& o) {
    if (t.sphereRadius >= 0.0f && o.sphereRadius >= 0.0f) {
      // Compares squares to avoid the root: radii 1 and 0.5 at distance 1.4 overlap, as 1.96 is
      // below 2.25.
      const float r = t.sphereRadius + o.sphereRadius;
      return (t.worldCenter - o.worldCenter).SqrMagnitude() < r * r;
    }
    PairTest test;
    // Reads the placements held by the library, so both objects must have been pushed. It does not
    // pass through NearCallback, which would skip triggers.
    dynamics->contactPairTest(t.object.get(), o.object.get(), test);
    return test.hit;
  }

  // Turns the current pairs into entries and exits. Each pair found inside is stamped with this
  // step's mark; records left with an older stamp have ended, whether the shapes parted or the
  // pair vanished from the broadphase.
  void DetectTriggers(PhysicsStats& stats) {
    btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
    stats.pairs = pairs.size();
    for (int i = 0; i < pairs.size(); ++i) {
      const btBroadphasePair& p = pairs[i];
      auto* a = static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject);
      auto* b = static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject);
      if (!((a->getUserIndex2() | b->getUserIndex2()) & kTrigger)) continue;
      Entry& ea = entries[static_cast<size_t>(a->getUserIndex())];
      Entry& eb = entries[static_cast<size_t>(b->getUserIndex())];
      // PairFilter lets no two triggers meet, so exactly one side is the trigger.
      Entry& t = (ea.flags & kTrigger) ? ea : eb;
      Entry& o = (ea.flags & kTrigger) ? eb : ea;
      // Trigger 3 with other 7 gives 0x300000007, so the two halves can be told apart again in
      // EndOverlaps.
      const uint64_t key = (static_cast<uint64_t>(t.id) << 32) | o.id;
      PairTable::Record* r = inside.Find(key);
      bool in;
      if (ea.moved != mark && eb.moved != mark) {
        in = r != nullptr;  // nothing moved: the answer of the last test stands
      } else {
        ++stats.triggerTests;
        in = Overlaps(t, o);
      }
      if (!in) continue;
      if (!r) {
        // Insert may move the whole table when it grows, so only the pointer it returns is used
        // from here on.
        r = inside.Insert(key);
        r->trigger = t.ref;
        r->other = o.ref;
        triggerEvents.push_back({t.ref, o.ref, true});
      }
      r->stamp = mark;
    }
    keys.clear();
    for (auto& r : inside.Slots())
      if (r.key != 0 && r.stamp != mark) {
        triggerEvents.push_back({r.trigger, r.other, false});
        keys.push_back(r.key);
      }
    // As in EndOverlaps, records are removed only once the walk over the slots is done.
    for (uint64_t k : keys) inside.Erase(k);
    stats.insideTriggers = static_cast<int>(inside.Count());
  }

  // Flattens touching manifolds into points and contactEvents. Every event gets two runs of equal
  // length, first as seen by a, then as seen by b.
  void CollectContacts() {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int k = m->getNumContacts();
      if (k == 0) continue;
      const int ia = m->getBody0()->getUserIndex(), ib = m->getBody1()->getUserIndex();
      if (ia < 0 || ib < 0) continue;
      Entry& a = entries[static_cast<size_t>(ia)];
      Entry& b = entries[static_cast<size_t>(ib)];
      ContactEvent ev{a.ref, b.ref, static_cast<uint32_t>(points.size()), 0};
      for (int j = 0; j < k; ++j) {
        const btManifoldPoint& cp = m->getContactPoint(j);
        if (cp.getDistance() > kTouchSlop) continue;
        // For a: the point on b's surface, with the normal pointing from b toward a.
        points.push_back({FromBt(cp.getPositionWorldOnB()), FromBt(cp.m_normalWorldOnB), cp.getDistance()});
        ++ev.count;
      }
      // All points were beyond the slop, so nothing was appended and there is nothing to undo.
      if (ev.count == 0) continue;
      for (uint32_t j = 0; j < ev.count; ++j) {
        const ContactPoint& pa = points[ev.first + j];
        // For b: the point on a's surface, the normal pointing from a toward b.
        const btManifoldPoint* cp = nullptr;
        int seen = 0;
        for (int q = 0; q < k; ++q) {
          const btManifoldPoint& c = m->getContactPoint(q);
          if (c.getDistance() > kTouchSlop) continue;
          // Counts with the same distance check as the first loop. With distances -0.01, 0.02 and
          // -0.02 and j = 1, the middle point is skipped and the third is taken.
          if (seen++ == static_cast<int>(j)) {
            cp = &c;
            break;
          }
        }
        // The new point is built before the list can grow; pa refers into that list and must not
        // be used after this line.
        points.push_back({FromBt(cp->getPositionWorldOnA()), pa.normal * -1.0f, pa.separation});
      }
      contactEvents.push_back(ev);
    }
  }

  World& world;
  PhysicsDesc desc;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  GridBroadphase* grid = nullptr;  // the broadphase, when it is our grid
  btSequentialImpulseConstraintSolver solver;
  PairFilter filter;
  std::unique_ptr<DynamicsWorld> dynamics;
  BlockVector<Entry> entries;
  // Starts at 1 so that no pair key is 0, the table's sign for a free slot.
  uint32_t nextId = 1;
  uint32_t mark = 1;  // number of the coming step
  uint64_t seenLayerChanges = 0;
  uint32_t layerMatrix[32];
  PairTable inside;
  // Scratch for the keys to erase, shared by EndOverlaps and DetectTriggers, each of which clears
  // it first.
  std::vector<uint64_t> keys;
  std::vector<Collider*> relayered;
  // triggerEvents holds the current step's changes, pendingExits those of removed colliders, and
  // dispatchTriggers the copy that Step walks while hooks run.
  std::vector<TriggerEvent> triggerEvents, pendingExits, dispatchTriggers;
  std::vector<ContactEvent> contactEvents;
  std::vector<ContactPoint> points;
};

Physics::Physics(World& world, const PhysicsDesc& desc) : impl_(std::make_unique<Impl>(world, desc)) {}
Physics::~Physics() = default;

Broadphase Physics::BroadphaseKind() const { return impl_->desc.broadphase; }
Vector3 Physics::Gravity() const { return FromBt(impl_->dynamics->getGravity()); }
void Physics::SetGravity(const Vector3& g) { impl_->dynamics->setGravity(ToBt(g)); }

// Kept symmetric: ignoring 2 and 5 clears bit 5 of word 2 and bit 2 of word 5. Add reads the
// matrix when a collider enters, so a change applies to colliders entering after it. Layers
// outside 0 to 31 are left alone.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (ignore) {
    impl_->layerMatrix[a] &= ~(1u << b);
    impl_->layerMatrix[b] &= ~(1u << a);
  } else {
    impl_->layerMatrix[a] |= 1u << b;
    impl_->layerMatrix[b] |= 1u << a;
  }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !((impl_->layerMatrix[a] >> b) & 1u);
}

// Registers a collider, building its library object either as the rigid body itself or as a static
// object that follows its transform. Calling it for a registered collider does nothing.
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
  // A body is carried by one collider only: the first one added on the body's own scene object.
  // Others attached to it enter as static objects, marked kHasBody.
  if (attached && &attached->GetSceneObject() == &c.GetSceneObject() && attached->handle_ < 0) e.carrier = attached;
  // A solid collider carrying a dynamic body gets 2 + 4 = 6; a trigger carrying a kinematic one
  // gets 1 + 2 = 3.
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
  // The slot the entry takes at the end; nothing before that may add to or remove from the
  // entries.
  const int index = static_cast<int>(m.entries.size());
  const int group = static_cast<int>(1u << e.layer);
  // The layer matrix and the collider's own mask must both allow a layer.
  const int mask = static_cast<int>(m.layerMatrix[e.layer] & c.CollidesWith().value);
  const int owner = static_cast<int>(attached ? attached->GetSceneObject().HandleIndex() : c.GetSceneObject().HandleIndex());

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
      // Keeps a kinematic body from being put to sleep while it stands still.
      raw->setActivationState(DISABLE_DEACTIVATION);
    } else {
      raw->setAngularFactor(btVector3(rb.freezeRotationX ? 0.0f : 1.0f, rb.freezeRotationY ? 0.0f : 1.0f,
                                      rb.freezeRotationZ ? 0.0f : 1.0f));
      // Remove stores the velocity here, so a body that leaves and re-enters, as on a layer
      // change, keeps moving.
      raw->setLinearVelocity(ToBt(rb.pendingVelocity_));
    }
    if (c.IsTrigger()) raw->setCollisionFlags(raw->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    raw->setUserIndex(index);
    raw->setUserIndex2(e.flags);
    raw->setUserIndex3(owner);
    // Must be set before the body is added, as adding would otherwise give it the world's gravity.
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
  // Marks the placement read above as synced, so the next SyncAll does not repeat the work.
  e.version = e.transform->Version();
  e.moved = m.mark;
  // Possible only now, because the broadphase handle exists once the object has been added.
  if (m.grid) e.rect = m.grid->CoverOf(e.object->getBroadphaseHandle());
  m.entries.push_back(std::move(e));
  c.handle_ = index;
}

// Takes a collider out and fills its slot with the last entry, so the entries stay dense.
// References to entries and stored indices do not survive this call; ids do.
void Physics::Remove(Collider& c) {
  if (c.handle_ < 0) return;
  Impl& m = *impl_;
  const size_t index = static_cast<size_t>(c.handle_);
  Entry& e = m.entries[index];
  // Comes first, while the entry and its id are still in place.
  m.EndOverlaps(e.id);
  if (e.carrier) {
    // The velocity has to be read before the library object is destroyed.
    if (!e.carrier->IsKinematic())
      e.carrier->pendingVelocity_ = FromBt(static_cast<btRigidBody*>(e.object.get())->getLinearVelocity());
    e.carrier->handle_ = -1;
  }
  m.RemoveFromLibrary(e);
  c.handle_ = -1;
  // Removing slot 1 of 5 moves entry 4 there, and its collider, library object and carrier must
  // all learn the new index.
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
  // Works on collider pointers, not indices, because each Remove may move another entry.
  // Re-entering gives the library the new group and mask.
  for (Collider* c : impl_->relayered) {
    Remove(*c);
    Add(*c);
  }
  impl_->relayered.clear();
}

void Physics::RunPhase(FramePhase phase, float dt) {
  if (phase == FramePhase::FixedStep) Step(dt);
}

namespace {

template <class F>
void ForEachRunning(SceneObject& obj, F&& f) {
  if (!obj.IsAlive() || !obj.ActiveInHierarchy()) return;
  const auto& list = obj.Components();
  // Hooks may add components; only the ones present now are called.
  const size_t n = list.size();
  // The second check guards against a hook that shortens the list during the loop.
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* comp = list[i].get();
    if (comp && comp->IsAlive() && comp->IsActiveAndEnabled()) f(*comp);
  }
}

}  // namespace

// Runs one fixed step. Hooks are called at the very end, when the entries are no longer being
// walked, because they may add and remove colliders.
void Physics::Step(float dt) {
  Impl& m = *impl_;
  stats_ = {};
  SyncAll(stats_.synced);
  m.PushPairs();
  // Zero substeps makes the library take a single step of exactly dt, with no time saved up
  // between calls.
  m.dynamics->stepSimulation(dt, 0, dt);

  // Dynamic bodies write their placement back; their new transform versions count as synced.
  auto& bodies = m.dynamics->getNonStaticRigidBodies();
  for (int i = 0; i < bodies.size(); ++i) {
    btRigidBody* body = bodies[i];
    // Kinematic bodies follow their transforms rather than drive them, and sleeping ones have not
    // moved.
    if (body->isKinematicObject() || !body->isActive() || body->getUserIndex() < 0) continue;
    Entry& e = m.entries[static_cast<size_t>(body->getUserIndex())];
    const btTransform& bt = body->getWorldTransform();
    const Quaternion rot = FromBt(bt.getRotation());
    e.worldCenter = FromBt(bt.getOrigin());
    const Vector3& c = e.collider->Center();
    // Undoes the offset applied in Sync: a shape centre at y = 3 with Center (0, 1, 0), scale 1
    // and no rotation puts the transform at y = 2.
    e.transform->SetPosition(e.worldCenter - rot * Vector3::Scale(c, e.scale));
    e.transform->SetRotation(rot);
    e.version = e.transform->Version();
    e.moved = m.mark;
  }

  // Runs after the write-back, since it relies on the new worldCenter values and on moved being
  // set for this step.
  m.DetectTriggers(stats_);
  m.points.clear();
  m.contactEvents.clear();
  m.CollectContacts();
  stats_.colliders = static_cast<int>(m.entries.size());
  // Raised before the hooks run, so whatever they add or move counts as moved in the next step.
  ++m.mark;

  // Reports: exits of colliders that left the simulation first, then this step's entries and exits,
  // then contacts. Hooks may add or remove colliders; those changes land in the next step's buffers.
  // Copies rather than swaps, so each buffer keeps its own capacity and steady steps allocate nothing.
  m.dispatchTriggers.clear();
  m.dispatchTriggers.insert(m.dispatchTriggers.end(), m.pendingExits.begin(), m.pendingExits.end());
  // Emptied before the hooks run, so exits caused by a hook's Remove wait for the next step.
  m.pendingExits.clear();
  m.dispatchTriggers.insert(m.dispatchTriggers.end(), m.triggerEvents.begin(), m.triggerEvents.end());
  m.triggerEvents.clear();
  for (const auto& ev : m.dispatchTriggers) {
    Collider* t = ev.trigger.Get();
    Collider* o = ev.other.Get();
    if (!t || !o) continue;  // a destroyed collider cannot be named
    ForEachRunning(t->GetSceneObject(), [&](Component& c) { ev.enter ? c.OnTriggerEnter(*o) : c.OnTriggerExit(*o); });
    // Checked again after each round of calls, since any of them may have destroyed one of the two
    // colliders.
    if (!ev.trigger.Get() || !ev.other.Get()) continue;
    EmitTrigger(*t, *o, ev.enter);
    if (!ev.trigger.Get() || !ev.other.Get()) continue;
    ForEachRunning(o->GetSceneObject(), [&](Component& c) { ev.enter ? c.OnTriggerEnter(*t) : c.OnTriggerExit(*t); });
  }
  for (const auto& ev : m.contactEvents) {
    Collider* a = ev.a.Get();
    Collider* b = ev.b.Get();
    if (!a || !b) continue;
    // Points straight into the shared list, so a hook that wants the points after the next step
    // has to copy them.
    Collision forA{b, b->AttachedRigidBody(), &m.points[ev.first], static_cast<int>(ev.count)};
    ForEachRunning(a->GetSceneObject(), [&](Component& c) { c.OnCollisionStay(forA); });
    a = ev.a.Get();
    b = ev.b.Get();
    if (!a || !b) continue;
    // Skips a's run to reach the points and flipped normals meant for b.
    Collision forB{a, a->AttachedRigidBody(), &m.points[ev.first + ev.count], static_cast<int>(ev.count)};
    ForEachRunning(b->GetSceneObject(), [&](Component& c) { c.OnCollisionStay(forB); });
  }
}

namespace {
// Replaces the library's group and mask check with the caller's layer mask and trigger choice,
// looked up in the entry.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const BlockVector<Entry>& e, LayerMask m, bool t)
      : ClosestRayResultCallback(from, to), entries(e), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Entry& e = entries[static_cast<size_t>(o->getUserIndex())];
    if (!mask.Contains(e.layer)) return false;
    return triggers || !(e.flags & kTrigger);
  }
  const BlockVector<Entry>& entries;
  LayerMask mask;
  bool triggers;
};
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, bool hitTriggers) {
  Impl& m = *impl_;
  const Vector3 dir = direction.Normalized();
  // The negated comparison also turns away a distance that is not a number.
  if (dir.SqrMagnitude() == 0.0f || !(maxDistance > 0.0f) || m.entries.empty()) return false;
  SyncTransforms();
  // The ray test reads the library's placements, so stale colliders must be pushed after the sync.
  m.PushAll();
  float length = maxDistance;
  if (!std::isfinite(length)) {
    // Reach just past the farthest collider, so hit fractions keep their precision.
    Vector3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
    for (const auto& e : m.entries) {
      btVector3 a, b;
      m.broadphase->getAabb(e.object->getBroadphaseHandle(), a, b);
      mn = Vector3::Min(mn, FromBt(a));
      mx = Vector3::Max(mx, FromBt(b));
    }
    // Takes the farther side of the common box on each axis. From the origin, a box from (-2, 0,
    // 0) to (10, 1, 1) gives (10, 1, 1), about 10.1 long, and so a ray of about 11.2.
    const Vector3 far = Vector3::Max((mx - origin), (origin - mn));
    length = far.Magnitude() * 1.01f + 1.0f;
  }
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  RayCallback cb(from, to, m.entries, mask, hitTriggers);
  m.dynamics->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  const Entry& e = m.entries[static_cast<size_t>(cb.m_collisionObject->getUserIndex())];
  // The direction has length 1, so the fraction of the ray times its length is the distance in
  // world units.
  hit.distance = cb.m_closestHitFraction * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
  hit.collider = e.collider;
  return true;
}

// Needs a registered collider, as handle_ is used unchecked. The box is that of the last sync; a
// transform changed since then is not looked at.
Bounds Physics::BoundsOf(const Collider& c) const {
  Entry& e = impl_->entries[static_cast<size_t>(c.handle_)];
  if (e.stale) impl_->Push(e);
  btVector3 a, b;
  impl_->broadphase->getAabb(e.object->getBroadphaseHandle(), a, b);
  return Bounds::FromMinMax(FromBt(a), FromBt(b));
}

// Needs a body with a handle. Handles are given only to carriers, whose object is a btRigidBody,
// and that is what makes the cast valid.
Vector3 Physics::VelocityOf(const RigidBody& b) const {
  const Entry& e = impl_->entries[static_cast<size_t>(b.handle_)];
  return FromBt(static_cast<const btRigidBody*>(e.object.get())->getLinearVelocity());
}

Vector3 Physics::AngularVelocityOf(const RigidBody& b) const {
  const Entry& e = impl_->entries[static_cast<size_t>(b.handle_)];
  return FromBt(static_cast<const btRigidBody*>(e.object.get())->getAngularVelocity());
}

void Physics::SetVelocityOf(RigidBody& b, const Vector3& v) {
  Entry& e = impl_->entries[static_cast<size_t>(b.handle_)];
  auto* body = static_cast<btRigidBody*>(e.object.get());
  body->setLinearVelocity(ToBt(v));
  // A sleeping body is not moved by the library, so without waking it the new velocity would have
  // no effect.
  body->activate(true);
}

void Physics::EmitTrigger(Collider& trigger, Collider& other, bool enter) {
  auto& subject = enter ? trigger.enter_ : trigger.exit_;
  if (subject) subject->OnNext(&other);
}

bool Physics::IsSleeping(const RigidBody& b) const {
  const Entry& e = impl_->entries[static_cast<size_t>(b.handle_)];
  return !e.object->isActive();
}

}  // namespace Platform
