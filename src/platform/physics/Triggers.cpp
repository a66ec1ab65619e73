// Trigger detection: which (trigger, collider) pairs overlap after a step, and the reports of entries
// and exits to both objects.
#include "platform/physics/internal/PhysicsImpl.h"

namespace Platform {

using namespace PhysicsDetail;

namespace {

// Records whether an exact pair test finds real penetration. The pair is already chosen by the
// caller, so no further filtering is done.
struct PairTest : btCollisionWorld::ContactResultCallback {
  bool hit = false;
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Strictly below zero: shapes that merely touch, or sit within the library's contact margin,
    // do not overlap.
    if (cp.getDistance() < 0.0f) hit = true;
    return 0;
  }
};

}  // namespace

// Ends each recorded overlap that has this collider on either side, since a key holds the
// trigger's id in its high half and the other's in its low half. The exits wait in pendingExits
// for the next dispatch. Key 0 marks an empty slot.
void Physics::Impl::EndOverlaps(uint32_t id) {
  keys.clear();
  for (auto& r : inside.Slots())
    if (r.key != 0 && (static_cast<uint32_t>(r.key >> 32) == id || static_cast<uint32_t>(r.key) == id)) {
      pendingExits.push_back({r.trigger, r.other, false});
      keys.push_back(r.key);
    }
  // Erased after the walk, so the table does not change while its slots are being read.
  for (uint64_t k : keys) inside.Erase(k);
}

inline bool Physics::Impl::Overlaps(size_t ti, size_t oi) {
  const Entry& t = entries[ti];
  const Entry& o = entries[oi];
  if (t.sphereRadius >= 0.0f && o.sphereRadius >= 0.0f) {
    const float r = t.sphereRadius + o.sphereRadius;
    // Compares squares to avoid a root. Radii 0.5 and 1 give 2.25, so centres exactly 1.5 apart do
    // not overlap.
    return (placements[ti].worldCenter - placements[oi].worldCenter).SqrMagnitude() < r * r;
  }
  PairTest test;
  dynamics->contactPairTest(t.object.get(), o.object.get(), test);
  return test.hit;
}

// Stamps each pair that overlaps now with the current mark, then treats every record without that
// stamp as an exit. Step advances mark only after this has run.
void Physics::Impl::DetectTriggers(PhysicsStats& stats) {
  btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
  stats.pairs = pairs.size();
  for (int i = 0; i < pairs.size(); ++i) {
    const btBroadphasePair& p = pairs[i];
    auto* a = static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject);
    // Either side's trigger bit is enough, and pairs without one are dropped before any entry is
    // read.
    if (!((a->getUserIndex2() | b->getUserIndex2()) & kTrigger)) continue;
    const size_t ia = static_cast<size_t>(a->getUserIndex()), ib = static_cast<size_t>(b->getUserIndex());
    const bool aTriggers = (entries[ia].flags & kTrigger) != 0;
    // If both are triggers, the first proxy's collider takes the trigger role.
    const size_t ti = aTriggers ? ia : ib, oi = aTriggers ? ib : ia;
    Entry& t = entries[ti];
    Entry& o = entries[oi];
    // Ids 3 and 7 give (3 << 32) | 7, which is 12884901895; swapping the roles would give a
    // different key.
    const uint64_t key = (static_cast<uint64_t>(t.id) << 32) | o.id;
    PairTable::Record* r = inside.Find(key);
    bool in;
    if (placements[ia].moved != mark && placements[ib].moved != mark) {
      in = r != nullptr;  // nothing moved: the answer of the last test stands
    } else {
      ++stats.triggerTests;
      in = Overlaps(ti, oi);
    }
    if (!in) continue;
    if (!r) {
      r = inside.Insert(key);
      r->trigger = t.ref;
      r->other = o.ref;
      triggerEvents.push_back({t.ref, o.ref, true});
    }
    r->stamp = mark;
  }
  keys.clear();
  // This also catches pairs the broadphase no longer lists, which the loop above never visited.
  for (auto& r : inside.Slots())
    if (r.key != 0 && r.stamp != mark) {
      triggerEvents.push_back({r.trigger, r.other, false});
      keys.push_back(r.key);
    }
  for (uint64_t k : keys) inside.Erase(k);
  stats.insideTriggers = static_cast<int>(inside.Count());
}

void Physics::Impl::DispatchTriggers() {
  // Copies rather than swaps, so each buffer keeps its own capacity and steady steps allocate nothing.
  dispatchTriggers.clear();
  // Exits queued by removals go ahead of this step's events. Looping over a separate list lets
  // hooks queue new events without disturbing the loop.
  dispatchTriggers.insert(dispatchTriggers.end(), pendingExits.begin(), pendingExits.end());
  pendingExits.clear();
  dispatchTriggers.insert(dispatchTriggers.end(), triggerEvents.begin(), triggerEvents.end());
  triggerEvents.clear();
  for (const auto& ev : dispatchTriggers) {
    Collider* t = ev.trigger.Get();
    Collider* o = ev.other.Get();
    if (!t || !o) continue;  // a destroyed collider cannot be named
    ForEachRunning(t->GetSceneObject(), [&](Component& c) { ev.enter ? c.OnTriggerEnter(*o) : c.OnTriggerExit(*o); });
    // Any hook or subscriber may destroy either collider, so both are checked again before each
    // further use of the raw pointers.
    if (!ev.trigger.Get() || !ev.other.Get()) continue;
    EmitTrigger(*t, *o, ev.enter);
    if (!ev.trigger.Get() || !ev.other.Get()) continue;
    ForEachRunning(o->GetSceneObject(), [&](Component& c) { ev.enter ? c.OnTriggerEnter(*t) : c.OnTriggerExit(*t); });
  }
}

void Physics::EmitTrigger(Collider& trigger, Collider& other, bool enter) {
  // Only the trigger's own subjects are notified, and a subject that does not exist is skipped.
  auto& subject = enter ? trigger.enter_ : trigger.exit_;
  if (subject) subject->OnNext(&other);
}

}  // namespace Platform
