/*
 * Casts rays through a small scene and compares the hit object, distance, point and normal with
 * values worked out from the layout. The fixture's constructor builds a fresh scene for each test:
 * two boxes ahead on +z, a trigger sphere in front of them and a wide ground slab below. The first
 * two tests query it as built. The last two move or deactivate the near box and query without
 * stepping the simulation, so they check when a changed transform reaches the query.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace Platform;
using PhysicsTest::PhysicsWorld;

class Raycasts : public ::testing::Test {
 protected:
  Raycasts() {
    // Two units deep and centred at z = 5, so its front face is at z = 4. The distances below
    // follow from that: 4 here, 7 with the centre at 8, 19 with it at 20.
    near_ = w.Box("near", {0, 0, 5}, {2, 2, 2});
    far_ = w.Box("far", {0, 0, 50}, {2, 2, 2});
    far_->SetLayer(3);
    w.Sphere("zone", {0, 0, 2}, 1.0f, true);
    w.Box("ground", {0, -10, 0}, {100, 1, 100});
  }
  PhysicsWorld w;
  SceneObject* near_;
  SceneObject* far_;
};

TEST_F(Raycasts, TheNearestColliderIsHitWithItsPointNormalAndDistance) {
  RaycastHit hit;
  // The direction has length 2, yet the distance must come out as 4 in world units and not as 2
  // lengths of the vector.
  ASSERT_TRUE(w.physics->Raycast({0, 0, 0}, {0, 0, 2}, hit));
  EXPECT_EQ(hit.collider->GetSceneObject().Name(), "near") << "triggers are passed through";
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

TEST_F(Raycasts, MaskDistanceTriggersAndDirectionDecideWhatCounts) {
  struct Case {
    const char* what;
    Vector3 origin, direction;
    float maxDistance;
    uint32_t mask;
    bool triggers;
    const char* expected;  // null: no hit
  };
  // The ground's top face is at y = -10 + 0.5 = -9.5, so one downward ray starts exactly on it and
  // the next 0.01 above. The ray from z = 10 starts behind the near box, which ends at z = 6.
  const Case cases[] = {
      {"short ray stops before the box", {0, 0, 0}, {0, 0, 1}, 3.5f, 0xFFFFFFFFu, false, nullptr},
      {"triggers when asked", {0, 0, 0}, {0, 0, 1}, Physics::kUnlimited, 0xFFFFFFFFu, true, "zone"},
      {"mask skips the near box's layer", {0, 0, 0}, {0, 0, 1}, Physics::kUnlimited, 1u << 3, false, "far"},
      {"unlimited reaches far away", {0, 0, 10}, {0, 0, 1}, Physics::kUnlimited, 0xFFFFFFFFu, false, "far"},
      {"straight down hits the ground", {30, 0, 30}, {0, -1, 0}, Physics::kUnlimited, 0xFFFFFFFFu, false, "ground"},
      {"from on the ground's face", {30, -9.5f, 30}, {0, -1, 0}, Physics::kUnlimited, 0xFFFFFFFFu, false, "ground"},
      {"from a centimetre above it", {30, -9.49f, 30}, {0, -1, 0}, Physics::kUnlimited, 0xFFFFFFFFu, false, "ground"},
      {"zero direction hits nothing", {0, 0, 0}, {0, 0, 0}, Physics::kUnlimited, 0xFFFFFFFFu, false, nullptr},
      {"empty mask hits nothing", {0, 0, 0}, {0, 0, 1}, Physics::kUnlimited, 0u, false, nullptr},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    LayerMask mask;
    mask.value = c.mask;
    const bool got = w.physics->Raycast(c.origin, c.direction, hit, c.maxDistance, mask, c.triggers);
    if (!c.expected) {
      EXPECT_FALSE(got) << c.what;
    } else {
      ASSERT_TRUE(got) << c.what;
      EXPECT_EQ(hit.collider->GetSceneObject().Name(), c.expected) << c.what;
    }
  }
}

TEST_F(Raycasts, ObjectsMovedOrDeactivatedSinceTheLastStepAreSeenAsTheyAreNow) {
  RaycastHit hit;
  near_->GetTransform().SetPosition({0, 0, 8});
  ASSERT_TRUE(w.physics->Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
  // With the near box out of the way the same ray must go on to the far one.
  near_->SetActive(false);
  ASSERT_TRUE(w.physics->Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->GetSceneObject().Name(), "far");
}

TEST_F(Raycasts, AQueryScopeSyncsOnceAtItsStartAndRaysAfterItSeeMovesAgain) {
  RaycastHit hit;
  near_->GetTransform().SetPosition({0, 0, 8});
  {
    Physics::QueryScope scope(*w.physics);
    ASSERT_TRUE(w.physics->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);  // the move before the scope is seen
    near_->GetTransform().SetPosition({0, 0, 20});
    ASSERT_TRUE(w.physics->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);  // inside it the placement stays as it began
  }
  ASSERT_TRUE(w.physics->Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 19.0f, 1e-3f);
}
