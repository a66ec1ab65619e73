#pragma once
// The library's world as we run it, and the pair filter it uses.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace Platform::PhysicsDetail {

/// Flags kept in each collision object's user index 2, read by the pair filter.
enum EntryFlags : int { kTrigger = 1, kHasBody = 2, kDynamic = 4 };

/// Which broadphase pairs exist at all: the layer masks both ways, no trigger with a trigger, no pair of
/// two plain colliders (they report nothing), no two parts of one body.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// Trigger pairs get our own exact test after the step; the library's narrow phase skips them.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

/// The library's world without simulation islands: islands sort every collision object each step,
/// which dominates when thousands of colliders rest or are moved by their transforms. Bodies are
/// solved as one group and sleep one by one. Damping and the integration of motion are our own: the
/// library's call the C library's pow, sin, cos and acos, which round differently on each platform (and
/// with glibc, on each processor), so that two builds would move the same body apart.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void calculateSimulationIslands() override {}
  void updateAabbs() override;
  void saveKinematicState(btScalar timeStep) override;
  void solveConstraints(btContactSolverInfo& info) override;
  void updateActivationState(btScalar dt) override;
  void predictUnconstraintMotion(btScalar dt) override;
  void integrateTransforms(btScalar dt) override;

 private:
  std::vector<btCollisionObject*> bodies_;
  std::vector<btPersistentManifold*> manifolds_;
};

}  // namespace Platform::PhysicsDetail
