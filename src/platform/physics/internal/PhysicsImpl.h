#pragma once
// What Physics keeps behind its public header. The work is split by concern: ColliderCache.cpp (entries,
// shapes, placement sync), Triggers.cpp (trigger overlaps and their reports), Contacts.cpp (contact reports
// and ray casts), internal/DynamicsWorld.cpp (the library's world), Physics.cpp (the step in order,
// settings and body queries).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/SmallBlocks.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/internal/BlockVector.h"
#include "platform/physics/internal/DynamicsWorld.h"
#include "platform/physics/internal/GridBroadphase.h"
#include "platform/physics/internal/PairTable.h"

namespace Platform {

namespace PhysicsDetail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// The part of a collider's entry that every step's sync reads and writes, one cache line each, kept
/// in a dense table beside the entries: syncing a crowd walks this table and the transforms alone.
struct alignas(64) Placement {
  Transform* transform = nullptr;
  uint32_t version = 0;
  uint32_t moved = 0;  // step mark of the last transform change
  Vector3 worldCenter;
  /// Half the box edge of a plain sphere on the grid (the sync's quick path); negative otherwise.
  float quickExtent = -1.0f;
  GridBroadphase::Edges cover{};  // of the grid cells the collider is filed under (grid only; see rects)
  Vector3 scale{1, 1, 1};
  bool stale = false;  // the library's copy of the placement lags behind worldCenter and the rotation
};

/// One collider in the simulation: its shape and its library objects (the placement: see Placement).
struct Entry {
  int flags = 0;
  float sphereRadius = -1.0f;  // world radius when the shape is a sphere (fast trigger test)
  Vector3 center;              // the collider's centre, cached (changing it re-enters the collider)
  Vector3 halfExtents;         // of the shape in world units, before rotation
  Collider* collider = nullptr;
  const SceneObject* owner = nullptr;
  RigidBody* carrier = nullptr;  // the body this collider carries in the library, if any
  Ref<Collider> ref;
  // One of each per collider: small blocks, which a city of them fills page by huge page.
  SmallBlocks::Ptr<btCollisionShape> shape;
  SmallBlocks::Ptr<btMotionState> motion;
  SmallBlocks::Ptr<btCollisionObject> object;
  uint32_t id = 0;
  int layer = 0;
};

struct TriggerEvent {
  Ref<Collider> trigger;
  Ref<Collider> other;
  bool enter = false;
};

struct ContactEvent {
  Ref<Collider> a;
  Ref<Collider> b;
  uint32_t first = 0;  // points for a, then the same number for b
  uint32_t count = 0;
};

/// Calls f for each running component of a running object. Hooks may add components; only the ones
/// present now are called.
template <class F>
void ForEachRunning(SceneObject& obj, F&& f) {
  if (!obj.IsAlive() || !obj.ActiveInHierarchy()) return;
  const auto& list = obj.Components();
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* comp = list[i].get();
    if (comp && comp->IsAlive() && comp->IsActiveAndEnabled()) f(*comp);
  }
}

}  // namespace PhysicsDetail

struct Physics::Impl {
  using Entry = PhysicsDetail::Entry;
  using Placement = PhysicsDetail::Placement;

  Impl(World& w, const PhysicsDesc& d);
  ~Impl();

  // The collider cache (ColliderCache.cpp). The members marked inline are used only in that file, by
  // the sync of every step, and are meant to be inlined there.
  void RemoveFromLibrary(Entry& e);
  /// Copies the moved transform of entry i in.
  inline void Sync(size_t i);
  /// The box of the shape at the entry's placement, from its half extents (rounded by the margin).
  static inline void WorldAabb(const Entry& e, const Placement& p, const Quaternion& rotation, Vector3& mn,
                               Vector3& mx);
  static inline Vector3 HalfExtents(const btCollisionShape& shape);
  /// Sets the quick path of the sync when entry i is a plain sphere on the grid.
  inline void SetQuickExtent(size_t i);
  /// Gives the library entry i's current placement and box.
  inline void Push(size_t i);
  /// Before the library reads placements: every collider that is part of a pair is brought up to date.
  void PushPairs();
  void PushAll();
  inline void UpdateMass(Entry& e);
  /// Copies moved transforms in; colliders whose object changed layer re-enter (returned in relayered).
  void SyncAll(int& synced);
  /// Dynamic bodies write their placement back after the step; their new transform versions count as synced.
  void ReadBackBodies();

  // Triggers (Triggers.cpp).
  /// Ends every trigger overlap of an entry leaving the simulation; the exits go out after the next step.
  void EndOverlaps(uint32_t id);
  inline bool Overlaps(size_t t, size_t o);  // used only by DetectTriggers
  void DetectTriggers(PhysicsStats& stats);
  /// Exits of colliders that left the simulation first, then this step's entries and exits.
  void DispatchTriggers();

  // Contacts (Contacts.cpp).
  void CollectContacts();
  void DispatchContacts();

  World& world;
  PhysicsDesc desc;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  PhysicsDetail::GridBroadphase* grid = nullptr;  // the broadphase, when it is our grid
  btSequentialImpulseConstraintSolver solver;
  PhysicsDetail::PairFilter filter;
  std::unique_ptr<PhysicsDetail::DynamicsWorld> dynamics;
  PhysicsDetail::BlockVector<Entry> entries;
  // Beside each entry, at its index: its placement and the rotation of its transform.
  std::vector<PhysicsDetail::Placement> placements;
  std::vector<Quaternion> rotations;
  std::vector<PhysicsDetail::GridBroadphase::Rect> rects;  // the grid cells covered (grid only)
  uint32_t nextId = 1;
  uint32_t mark = 1;  // number of the coming step
  uint64_t seenLayerChanges = 0;
  uint32_t layerMatrix[32];
  PhysicsDetail::PairTable inside;
  std::vector<uint64_t> keys;
  std::vector<Collider*> relayered;
  std::vector<uint32_t> pushes;  // entries the sync found out of their grid cells or carrying bodies
  int queryScopes = 0;           // open QueryScopes: ray casts skip the per-ray sync while any is open
  std::vector<PhysicsDetail::TriggerEvent> triggerEvents, pendingExits, dispatchTriggers;
  std::vector<PhysicsDetail::ContactEvent> contactEvents;
  std::vector<ContactPoint> points;
};

}  // namespace Platform
