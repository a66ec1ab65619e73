#include "platform/physics/internal/DynamicsWorld.h"

namespace Platform::PhysicsDetail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  const int fa = a->getUserIndex2(), fb = b->getUserIndex2();
  if (fa & fb & kTrigger) return false;                    // triggers do not detect triggers
  if (!((fa | fb) & (kTrigger | kHasBody))) return false;  // two plain colliders report nothing
  return a->getUserIndex3() != b->getUserIndex3();         // parts of one body never meet
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if ((a->getUserIndex2() | b->getUserIndex2()) & kTrigger) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Colliders without a body are kept up to date by our sync; only bodies need the library's passes.
void DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (m_nonStaticRigidBodies[i]->isActive()) updateSingleAabb(m_nonStaticRigidBodies[i]);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* b = m_nonStaticRigidBodies[i];
    if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING) b->saveKinematicState(timeStep);
  }
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
  // Scratch lists sized with headroom once, so a new peak of touching bodies does not allocate in play.
  if (bodies_.capacity() == 0) {
    bodies_.reserve(64);
    manifolds_.reserve(256);
  }
  bodies_.clear();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (m_nonStaticRigidBodies[i]->isActive()) bodies_.push_back(m_nonStaticRigidBodies[i]);
  manifolds_.clear();
  const int n = m_dispatcher1->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = m_dispatcher1->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    auto* b0 = const_cast<btCollisionObject*>(m->getBody0());
    auto* b1 = const_cast<btCollisionObject*>(m->getBody1());
    if (!b0->isActive() && !b1->isActive()) continue;
    // Something awake touches a sleeper: wake it, as an island would.
    if (!b0->isActive() && !b0->isStaticOrKinematicObject() && b1->hasContactResponse()) {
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

void DynamicsWorld::updateActivationState(btScalar dt) {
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

}  // namespace Platform::PhysicsDetail
