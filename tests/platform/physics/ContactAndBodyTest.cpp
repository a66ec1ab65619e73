/*
 * Steps small physics worlds and checks contact reports, falling and sleeping bodies, and which
 * colliders are in the simulation. Objects come from the fixture's world, and Recorder components
 * collect the reports. Changes to transforms, activity or existence are followed by steps before
 * their effect is checked, since the simulation takes them up while stepping.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace Platform;
using PhysicsTest::PhysicsWorld;
using PhysicsTest::Recorder;

TEST(Contacts, AKinematicBodyPressingIntoAWallReportsContactsOnBothSidesEveryStepWhileTouching) {
  PhysicsWorld w;
  auto* wall = w.Box("wall", {2, 0, 0}, {1, 4, 4});
  auto* wallRec = wall->AddComponent<Recorder>();
  auto* player = w.Sphere("player", {0, 0, 0}, 0.5f);
  player->AddComponent<RigidBody>()->SetKinematic(true);
  auto* rec = player->AddComponent<Recorder>();
  w.Step(3);
  EXPECT_EQ(rec->stays, 0) << "apart: nothing";

  // The sphere's far side is at 1.2 + 0.5 = 1.7. That is the point the wall receives, while the
  // player receives the one on the wall's face.
  player->GetTransform().SetPosition({1.2f, 0, 0});  // 0.2 into the wall's face at x = 1.5
  w.Step(4);
  EXPECT_EQ(rec->stays, 4);
  EXPECT_EQ(wallRec->stays, 4);
  EXPECT_EQ(rec->lastOther, "wall");
  EXPECT_NEAR(rec->lastPoint.x, 1.5f, 0.05f) << "the point lies on the wall's surface";
  EXPECT_NEAR(rec->lastNormal.x, -1.0f, 0.05f) << "the normal points from the wall toward the player";
  EXPECT_NEAR(wallRec->lastPoint.x, 1.7f, 0.05f) << "the wall gets the point on the player's surface";

  player->GetTransform().SetPosition({0, 0, 0});
  w.Step(2);
  EXPECT_EQ(rec->stays, 4) << "apart again: no more reports";
}

TEST(Contacts, TwoPlainCollidersWithoutABodyReportNothing) {
  PhysicsWorld w;
  auto* a = w.Sphere("a", {0, 0, 0}, 1.0f);
  auto* rec = a->AddComponent<Recorder>();
  w.Sphere("b", {0.5f, 0, 0}, 1.0f);
  w.Step(3);
  EXPECT_EQ(rec->stays, 0);
  EXPECT_EQ(w.physics->Stats().pairs, 0) << "no pair is even kept for them";
}

TEST(Bodies, ADynamicBodyFallsOntoTheGroundWritesItsPlacementBackAndFallsAsleep) {
  PhysicsWorld w;
  w.Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* ball = w.Sphere("ball", {0, 3, 0}, 0.5f);
  auto* body = ball->AddComponent<RigidBody>();
  w.Step(30);
  // Free fall over half a second covers 0.5 * 9.81 * 0.25 = 1.23, so the ball must be below about
  // 1.97; the 0.2 is slack for the stepping.
  EXPECT_LT(ball->GetTransform().Position().y, 3.0f - 0.5f * 9.81f * 0.25f + 0.2f)
      << "about half a second of free fall";
  w.Step(400);
  // The ground's top is at y = 0, so a ball of radius 0.5 rests with its centre at 0.5.
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f);
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_EQ(w.physics->Stats().synced, 0) << "a resting world copies nothing";

  // Setting a velocity must wake the sleeping body, or it would stay where it is.
  body->SetVelocity({2, 0, 0});
  EXPECT_FALSE(body->IsSleeping());
  w.Step(30);
  EXPECT_GT(ball->GetTransform().Position().x, 0.5f);
}

TEST(Bodies, VelocityIsSettableBeforeTheBodyEntersAndFrozenRotationStaysPut) {
  PhysicsWorld w;
  w.physics->SetGravity({0, 0, 0});
  auto* box = w.world.CreateObject("box");
  // Kept inactive so that velocity and frozen axes are set before the body enters the simulation,
  // and must survive until it does.
  box->SetActive(false);
  box->AddComponent<BoxCollider>();
  auto* body = box->AddComponent<RigidBody>();
  body->SetVelocity({0, 0, 3});
  for (int axis = 0; axis < 3; ++axis) body->SetRotationFrozen(axis, true);
  box->SetActive(true);
  w.Box("post", {0.8f, 0, 2}, {0.5f, 3, 0.5f});  // clips one edge: would spin the box if it could turn
  w.Step(60);
  EXPECT_GT(box->GetTransform().Position().z, 0.5f);
  const Quaternion q = box->GetTransform().Rotation();
  // A w of 1 or -1 means no rotation, as a quaternion and its negative describe the same one.
  EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-3f);
}

TEST(Bodies, DeactivatedObjectsLeaveTheSimulationAndComeBack) {
  PhysicsWorld w;
  auto* a = w.Sphere("a", {0, 0, 0}, 0.5f);
  // The collider is not counted until the first step takes it in.
  EXPECT_EQ(w.physics->Stats().colliders, 0);
  w.Step();
  EXPECT_EQ(w.physics->Stats().colliders, 1);
  a->SetActive(false);
  w.Step();
  EXPECT_EQ(w.physics->Stats().colliders, 0);
  a->SetActive(true);
  w.Step();
  EXPECT_EQ(w.physics->Stats().colliders, 1);
  w.world.Destroy(a);
  w.Step(2);
  EXPECT_EQ(w.physics->Stats().colliders, 0);
}

TEST(Bodies, DestroyingAnObjectWhoseColliderPrecedesItsBodyTakesTheColliderOutOfTheSimulation) {
  // The body's disable hook runs after the collider's; it must not put the collider back.
  PhysicsWorld w;
  auto* ball = w.Sphere("ball", {0, 3, 0}, 0.5f);
  ball->AddComponent<RigidBody>();
  w.Sphere("other", {5, 0, 0}, 0.5f);
  w.Step(1);
  ASSERT_EQ(w.physics->Stats().colliders, 2);
  // Both ways of destroying must bring the count back to 2, for ball and other; a collider put
  // back by mistake would make it 3.
  for (bool immediate : {true, false}) {
    SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
    auto* o = w.Sphere("gone", {0, 3, 0}, 0.5f);
    o->AddComponent<RigidBody>();
    w.Step(1);
    if (immediate) w.world.DestroyImmediate(o);
    else w.world.Destroy(o);
    w.Step(2);
    EXPECT_EQ(w.physics->Stats().colliders, 2);
  }
  w.world.DestroyImmediate(ball);
  w.Step(1);
  EXPECT_EQ(w.physics->Stats().colliders, 1);
}
