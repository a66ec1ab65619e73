#pragma once
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/core/System.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

class Collider;
class RigidBody;
class World;

/// How the simulation finds candidate pairs.
enum class Broadphase {
  Grid,           // our uniform grid on x/z: moving within a cell costs nothing (default)
  SweepAndPrune,  // the library's 32-bit sweep and prune over fixed world bounds
  Dbvt,           // the library's dynamic bounding-volume tree
};

/// Settings of the simulation, copied at creation.
struct PhysicsDesc {
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  Broadphase broadphase = Broadphase::Grid;
  /// Grid cell edge in world units (Grid only).
  float cellSize = 4.0f;
  /// World bounds (SweepAndPrune only).
  Vector3 worldMin{-4096.0f, -1024.0f, -4096.0f};
  Vector3 worldMax{4096.0f, 1024.0f, 4096.0f};
  /// Times the parts of every step into PhysicsStats (benchmarks).
  bool timePhases = false;
};

/// Result of a ray cast.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Collider* collider = nullptr;
};

/// Counters of the last step, for tests and benchmarks.
struct PhysicsStats {
  int colliders = 0;
  int triggers = 0;
  int pairs = 0;
  int synced = 0;        // colliders whose transform was copied into the simulation
  int triggerTests = 0;  // exact overlap tests run for trigger pairs
  int insideTriggers = 0;
  // With PhysicsDesc::timePhases, milliseconds spent copying moved colliders into the broadphase, in
  // the library's step, finding trigger pairs and contacts, and reporting them.
  double syncMs = 0, stepMs = 0, triggersMs = 0, dispatchMs = 0;
};

/// The world's physics: colliders, rigid bodies, triggers, contacts and ray casts. Runs once per fixed
/// step: copies moved transforms in, steps, copies dynamic bodies out, then reports trigger entries and
/// exits and contacts to both objects' components. Game code never runs inside the library.
class Physics : public System {
 public:
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

  explicit Physics(World& world, const PhysicsDesc& desc = {});
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  /// First non-trigger collider (triggers too with hitTriggers) on a layer of mask hit by the ray.
  /// direction need not be normalised; a zero direction hits nothing.
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kUnlimited,
               LayerMask mask = {}, bool hitTriggers = false);
  /// Layer matrix: colliders on layers a and b never meet when ignored. Applies to colliders that
  /// enter the simulation afterwards (a collider whose object changes layer re-enters at the next step).
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  Vector3 Gravity() const;
  void SetGravity(const Vector3& g);
  /// One simulation step of dt seconds with its reports (the FixedStep phase calls this).
  void Step(float dt);
  /// Copies moved transforms into the simulation now (ray casts do this themselves).
  void SyncTransforms();
  /// Many ray casts against colliders that stay put meanwhile (tools, level building): placements are
  /// synced once when the scope begins instead of before every ray, which scans every collider. A
  /// collider moved inside the scope is seen by the next step or by a ray cast outside any scope.
  class QueryScope {
   public:
    explicit QueryScope(Physics& physics);
    ~QueryScope();
    QueryScope(const QueryScope&) = delete;
    QueryScope& operator=(const QueryScope&) = delete;

   private:
    Physics& physics_;
  };
  const PhysicsStats& Stats() const { return stats_; }
  Broadphase BroadphaseKind() const;

  void RunPhase(FramePhase phase, float dt) override;

 private:
  friend class Collider;
  friend class RigidBody;
  struct Impl;
  void Add(Collider& c);
  void Remove(Collider& c);
  void SyncAll(int& synced);
  Bounds BoundsOf(const Collider& c) const;
  Vector3 VelocityOf(const RigidBody& b) const;
  Vector3 AngularVelocityOf(const RigidBody& b) const;
  void SetVelocityOf(RigidBody& b, const Vector3& v);
  bool IsSleeping(const RigidBody& b) const;
  static void EmitTrigger(Collider& trigger, Collider& other, bool enter);
  std::unique_ptr<Impl> impl_;
  PhysicsStats stats_;
};

}  // namespace Platform
