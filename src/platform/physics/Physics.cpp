// The simulation's frame: settings, the step in its order, and the queries of bodies. The concerns it
// drives live beside it (see PhysicsImpl.h).
#include "platform/physics/Physics.h"

#include <algorithm>
#include <chrono>

#include "platform/physics/RigidBody.h"
#include "platform/physics/internal/PhysicsImpl.h"

namespace Platform {

using namespace PhysicsDetail;

namespace {

/// Adds the time since the last lap to each part, when on.
class PartTimer {
 public:
  explicit PartTimer(bool on) : on_(on) {
    if (on_) last_ = Clock::now();
  }
  void Lap(double& ms) {
    if (!on_) return;
    const Clock::time_point now = Clock::now();
    ms += std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
  }

 private:
  using Clock = std::chrono::steady_clock;
  bool on_;
  Clock::time_point last_;
};

}  // namespace

Physics::Impl::Impl(World& w, const PhysicsDesc& d) : world(w), desc(d), dispatcher(&config) {
  switch (desc.broadphase) {
    case Broadphase::Grid: {
      auto g = std::make_unique<GridBroadphase>(desc.cellSize);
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
  // Box against box through the general convex test: the library's box-box test picks its contact points
  // by the C library's atan2, which rounds differently on each platform.
  dispatcher.registerCollisionCreateFunc(
      BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
      config.getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE));
  dynamics = std::make_unique<DynamicsWorld>(&dispatcher, broadphase.get(), &solver, &config);
  dynamics->setGravity(ToBt(desc.gravity));
  // Our sync updates the boxes of colliders moved through their transforms; the library only
  // needs to update its awake bodies.
  dynamics->setForceUpdateAllAabbs(false);
  std::fill(std::begin(layerMatrix), std::end(layerMatrix), 0xFFFFFFFFu);
  // Room for a typical step's events up front: the first entries and exits of a run then allocate nothing.
  constexpr size_t kEvents = 64;
  keys.reserve(kEvents);
  relayered.reserve(kEvents);
  pushes.reserve(kEvents);
  triggerEvents.reserve(kEvents);
  pendingExits.reserve(kEvents);
  dispatchTriggers.reserve(2 * kEvents);
  contactEvents.reserve(kEvents);
  points.reserve(4 * kEvents);
}

Physics::Impl::~Impl() {
  for (auto& e : entries) {
    RemoveFromLibrary(e);
    e.collider->handle_ = -1;
    if (e.carrier) e.carrier->handle_ = -1;
  }
  entries.clear();
  placements.clear();
  rotations.clear();
}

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

void Physics::RunPhase(FramePhase phase, float dt) {
  if (phase == FramePhase::FixedStep) Step(dt);
}

void Physics::Step(float dt) {
  Impl& m = *impl_;
  stats_ = {};
  PartTimer timer(m.desc.timePhases);
  SyncAll(stats_.synced);
  m.PushPairs();
  timer.Lap(stats_.syncMs);
  m.dynamics->stepSimulation(dt, 0, dt);
  m.ReadBackBodies();
  timer.Lap(stats_.stepMs);

  m.DetectTriggers(stats_);
  m.points.clear();
  m.contactEvents.clear();
  m.CollectContacts();
  stats_.colliders = static_cast<int>(m.entries.size());
  ++m.mark;
  timer.Lap(stats_.triggersMs);

  // Reports: exits of colliders that left the simulation first, then this step's entries and exits,
  // then contacts. Hooks may add or remove colliders; those changes land in the next step's buffers.
  m.DispatchTriggers();
  m.DispatchContacts();
  timer.Lap(stats_.dispatchMs);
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

bool Physics::IsSleeping(const RigidBody& b) const {
  const Entry& e = impl_->entries[static_cast<size_t>(b.handle_)];
  return !e.object->isActive();
}

}  // namespace Platform
