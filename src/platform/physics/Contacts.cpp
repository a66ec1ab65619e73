// Contact reports after a step, and ray casts.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

#include "platform/physics/internal/PhysicsImpl.h"

namespace Platform {

using namespace PhysicsDetail;

namespace {

// Contact points farther apart than this are kept by the library for stability but are not touching.
constexpr float kTouchSlop = 1.0e-3f;

// Filters candidates for a closest-hit cast before their exact test, so a collider on a masked-out
// layer, or an unwanted trigger, never hides one behind it. It holds entries by reference, so it
// must not outlive the cast or see the list change meanwhile.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const BlockVector<Entry>& e, LayerMask m, bool t)
      : ClosestRayResultCallback(from, to), entries(e), mask(m), triggers(t) {
    // The default cast misses a box when the ray starts within its margin (up to ~2 cm above its face).
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // The user index of a library object is its position in entries, and the same lookup names the
    // collider that was hit once the cast is done.
    const Entry& e = entries[static_cast<size_t>(o->getUserIndex())];
    if (!mask.Contains(e.layer)) return false;
    return triggers || !(e.flags & kTrigger);
  }
  const BlockVector<Entry>& entries;
  LayerMask mask;
  bool triggers;
};

}  // namespace

// Turns the library's manifolds into events. Each event owns 2 * count consecutive points: first
// the view for a, then the view for b. With first = 10 and three touching points, a reads 10 to 12
// and b reads 13 to 15.
void Physics::Impl::CollectContacts() {
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int k = m->getNumContacts();
    if (k == 0) continue;
    const int ia = m->getBody0()->getUserIndex(), ib = m->getBody1()->getUserIndex();
    // A negative index names no entry, and the cast to size_t would make it a huge position.
    if (ia < 0 || ib < 0) continue;
    Entry& a = entries[static_cast<size_t>(ia)];
    Entry& b = entries[static_cast<size_t>(ib)];
    ContactEvent ev{a.ref, b.ref, static_cast<uint32_t>(points.size()), 0};
    for (int j = 0; j < k; ++j) {
      const btManifoldPoint& cp = m->getContactPoint(j);
      if (cp.getDistance() > kTouchSlop) continue;
      // For a: the point on b's surface and the normal pointing from b toward a. Separation is
      // negative when the shapes penetrate.
      points.push_back({FromBt(cp.getPositionWorldOnB()), FromBt(cp.m_normalWorldOnB), cp.getDistance()});
      ++ev.count;
    }
    // Nothing was pushed for this manifold, so dropping the event leaves no stray points behind.
    if (ev.count == 0) continue;
    // For b, in the same order: the point on a's surface, the normal pointing from a toward b.
    uint32_t j = 0;
    // This pass must skip exactly the points the first one skipped, or j would pair a position
    // with another point's normal.
    for (int q = 0; q < k; ++q) {
      const btManifoldPoint& c = m->getContactPoint(q);
      if (c.getDistance() > kTouchSlop) continue;
      const ContactPoint pa = points[ev.first + j++];  // a copy: the push below may move the list
      points.push_back({FromBt(c.getPositionWorldOnA()), pa.normal * -1.0f, pa.separation});
    }
    contactEvents.push_back(ev);
  }
}

// Reports each contact to a's components, then to b's. The reports carry raw pointers into points,
// so the list must not be refilled while hooks run.
void Physics::Impl::DispatchContacts() {
  for (const auto& ev : contactEvents) {
    Collider* a = ev.a.Get();
    Collider* b = ev.b.Get();
    if (!a || !b) continue;
    Collision forA{b, b->AttachedRigidBody(), &points[ev.first], static_cast<int>(ev.count)};
    ForEachRunning(a->GetSceneObject(), [&](Component& c) { c.OnCollisionStay(forA); });
    // Hooks of a may have destroyed either collider, so both references are resolved again before
    // b is told.
    a = ev.a.Get();
    b = ev.b.Get();
    if (!a || !b) continue;
    Collision forB{a, a->AttachedRigidBody(), &points[ev.first + ev.count], static_cast<int>(ev.count)};
    ForEachRunning(b->GetSceneObject(), [&](Component& c) { c.OnCollisionStay(forB); });
  }
}

// Scopes nest through a counter: only the outermost one syncs, and rays inside skip their own sync
// until the count is back to zero.
Physics::QueryScope::QueryScope(Physics& physics) : physics_(physics) {
  if (physics_.impl_->queryScopes++ == 0) {
    physics_.SyncTransforms();
    physics_.impl_->PushAll();
  }
}

Physics::QueryScope::~QueryScope() { --physics_.impl_->queryScopes; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, bool hitTriggers) {
  Impl& m = *impl_;
  const Vector3 dir = direction.Normalized();
  // Written as a negated comparison so that a NaN distance is refused too. The empty check also
  // keeps the bounds below from staying inverted. On every false return, hit is left untouched.
  if (dir.SqrMagnitude() == 0.0f || !(maxDistance > 0.0f) || m.entries.empty()) return false;
  if (m.queryScopes == 0) {
    SyncTransforms();
    m.PushAll();
  }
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
    // Per axis, the larger distance from the origin to either side of the bounds. If far is (30,
    // 0, 40), its magnitude is 50 and the ray is 51.5 long.
    const Vector3 far = Vector3::Max((mx - origin), (origin - mn));
    length = far.Magnitude() * 1.01f + 1.0f;
  }
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  RayCallback cb(from, to, m.entries, mask, hitTriggers);
  m.dynamics->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  const Entry& e = m.entries[static_cast<size_t>(cb.m_collisionObject->getUserIndex())];
  // The fraction runs along from to to, and dir has unit length, so a fraction of 0.25 on a 40
  // unit ray is a distance of 10.
  hit.distance = cb.m_closestHitFraction * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
  hit.collider = e.collider;
  return true;
}

}  // namespace Platform
