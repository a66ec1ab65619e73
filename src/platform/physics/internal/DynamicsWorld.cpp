/*
 * Overrides the passes of a Bullet step that need our own maths or would rely on simulation
 * islands. A step first turns the motion of kinematic bodies into velocities, then damps and
 * predicts the others, refreshes boxes, finds contacts, solves them, integrates and updates sleep.
 * The passes share each body's velocities and interpolation transform, so their order matters: the
 * solver changes velocities after the prediction and before bodies are moved. PairFilter and
 * NearCallback decide earlier which pairs can produce contacts at all.
 */
#include "platform/physics/internal/DynamicsWorld.h"

#include "platform/math/Exact.h"

namespace Platform::PhysicsDetail {

namespace {

// The library's exponential-map step (btTransformUtil::integrateTransform) with our sine and cosine.
void IntegrateTransform(const btTransform& current, const btVector3& linear, const btVector3& angular, btScalar dt,
                        btTransform& predicted) {
  predicted.setOrigin(current.getOrigin() + linear * dt);
  const btScalar angle2 = angular.length2();
  btScalar angle = angle2 > SIMD_EPSILON ? btSqrt(angle2) : btScalar(0);
  if (angle * dt > ANGULAR_MOTION_THRESHOLD) angle = ANGULAR_MOTION_THRESHOLD / dt;
  btVector3 axis;
  float s, c;
  Mathf::SinCos(btScalar(0.5) * angle * dt, s, c);
  // Avoids dividing by an angle of zero or nearly zero: sin(angle * dt / 2) / angle is close to dt
  // / 2 - dt^3 * angle^2 / 48, and 1 / 48 is 0.0208333.
  if (angle < btScalar(0.001))  // sin(x)/x by its Taylor series
    axis = angular * (btScalar(0.5) * dt - (dt * dt * dt) * btScalar(0.020833333333) * angle * angle);
  else axis = angular * (s / angle);
  // The step's turn multiplies from the left because angular velocity is given in world space.
  btQuaternion orn = btQuaternion(axis.x(), axis.y(), axis.z(), c) * current.getRotation();
  orn.safeNormalize();
  // A quaternion of almost no length describes no rotation, so the current basis is kept.
  if (orn.length2() > SIMD_EPSILON) predicted.setRotation(orn);
  else predicted.setBasis(current.getBasis());
}

// btRigidBody::applyDamping with our pow.
void Damp(btRigidBody& b, btScalar dt) {
  // Damping is the share of velocity lost per second, whatever the step length: at 0.75, a step of
  // 0.5 s keeps 0.25^0.5 = 0.5, and two such steps keep 0.25.
  b.setLinearVelocity(b.getLinearVelocity() * Mathf::Pow(btScalar(1) - b.getLinearDamping(), dt));
  b.setAngularVelocity(b.getAngularVelocity() * Mathf::Pow(btScalar(1) - b.getAngularDamping(), dt));
}

// btTransformUtil::calculateVelocity with our acos.
void VelocityBetween(const btTransform& from, const btTransform& to, btScalar dt, btVector3& linear,
                     btVector3& angular) {
  // Divides by dt, so callers must rule out zero first.
  linear = (to.getOrigin() - from.getOrigin()) / dt;
  const btMatrix3x3 turn = to.getBasis() * from.getBasis().inverse();
  btQuaternion q;
  turn.getRotation(q);
  q.normalize();
  // Rounding can leave w slightly beyond 1, where acos has no result.
  const btScalar angle = btScalar(2) * Mathf::Acos(btMax(btScalar(-1), btMin(btScalar(1), q.w())));
  btVector3 axis(q.x(), q.y(), q.z());
  const btScalar len = axis.length2();
  // Without a turn there is no axis to normalise; any unit axis does, since the angle is then
  // about zero.
  if (len < SIMD_EPSILON * SIMD_EPSILON) axis = btVector3(1, 0, 0);
  else axis /= btSqrt(len);
  angular = axis * angle / dt;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  const int fa = a->getUserIndex2(), fb = b->getUserIndex2();
  if (fa & fb & kTrigger) return false;                    // triggers do not detect triggers
  // GridBroadphase skips pairs of plain proxies by this same rule before asking the filter, so the
  // two must change together.
  if (!((fa | fb) & (kTrigger | kHasBody))) return false;  // two plain colliders report nothing
  return a->getUserIndex3() != b->getUserIndex3();         // parts of one body never meet
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // The pair stays in the cache but gets no contact manifold, so the solver never sees a trigger.
  if ((a->getUserIndex2() | b->getUserIndex2()) & kTrigger) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Colliders without a body are kept up to date by our sync; only bodies need the library's passes.
void DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (m_nonStaticRigidBodies[i]->isActive()) updateSingleAabb(m_nonStaticRigidBodies[i]);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  if (timeStep == btScalar(0)) return;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* b = m_nonStaticRigidBodies[i];
    if (!b->isKinematicObject() || b->getActivationState() == ISLAND_SLEEPING) continue;
    // btRigidBody::saveKinematicState, with our maths.
    if (btMotionState* motion = b->getMotionState()) {
      btTransform t;
      motion->getWorldTransform(t);
      b->setWorldTransform(t);
    }
    btVector3 linear, angular;
    // The interpolation transform still holds the placement saved by the previous call; it may be
    // overwritten only after this difference is taken.
    VelocityBetween(b->getInterpolationWorldTransform(), b->getWorldTransform(), timeStep, linear, angular);
    b->setLinearVelocity(linear);
    b->setAngularVelocity(angular);
    b->setInterpolationLinearVelocity(linear);
    b->setInterpolationAngularVelocity(angular);
    b->setInterpolationWorldTransform(b->getWorldTransform());
  }
}

void DynamicsWorld::predictUnconstraintMotion(btScalar dt) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* b = m_nonStaticRigidBodies[i];
    if (b->isStaticOrKinematicObject()) continue;
    // Damping comes first so that both this prediction and the later integration use the reduced
    // velocity.
    Damp(*b, dt);
    // Only the interpolation transform is written; the body itself moves in integrateTransforms.
    IntegrateTransform(b->getWorldTransform(), b->getLinearVelocity(), b->getAngularVelocity(), dt,
                       b->getInterpolationWorldTransform());
  }
}

// No body asks for continuous collision, so each active body just takes its predicted place.
void DynamicsWorld::integrateTransforms(btScalar dt) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* b = m_nonStaticRigidBodies[i];
    b->setHitFraction(1.0f);
    if (!b->isActive() || b->isStaticOrKinematicObject()) continue;
    btTransform predicted;
    // Computed afresh rather than taken from the prediction, because the solver has changed the
    // velocities since.
    IntegrateTransform(b->getWorldTransform(), b->getLinearVelocity(), b->getAngularVelocity(), dt, predicted);
    b->proceedToTransform(predicted);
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
    // Past this check at least one side is active, so an inactive b0 below implies an active b1.
    if (!b0->isActive() && !b1->isActive()) continue;
    // Something awake touches a sleeper: wake it, as an island would.
    if (!b0->isActive() && !b0->isStaticOrKinematicObject() && b1->hasContactResponse()) {
      b0->activate();
      // Activation also prevents duplicates: later manifolds find this body active and do not add
      // it again.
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
  // All bodies and manifolds go in as one group, with no joints or other constraints.
  m_constraintSolver->solveGroup(bodies_.data(), static_cast<int>(bodies_.size()), manifolds_.data(),
                                 static_cast<int>(manifolds_.size()), nullptr, 0, info, m_debugDrawer, m_dispatcher1);
  m_constraintSolver->allSolved(info, m_debugDrawer);
}

void DynamicsWorld::updateActivationState(btScalar dt) {
  btDiscreteDynamicsWorld::updateActivationState(dt);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* b = m_nonStaticRigidBodies[i];
    // Bullet's own pass only marks a resting body as wanting to sleep and leaves the rest to its
    // island pass, which is empty here, so each body is put to sleep on its own.
    if (b->getActivationState() == WANTS_DEACTIVATION && !b->isKinematicObject()) {
      b->setActivationState(ISLAND_SLEEPING);
      b->setLinearVelocity(btVector3(0, 0, 0));
      b->setAngularVelocity(btVector3(0, 0, 0));
    }
  }
}

}  // namespace Platform::PhysicsDetail
