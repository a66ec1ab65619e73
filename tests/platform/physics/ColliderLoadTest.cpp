/*
 * Loads colliders and a body from inline JSON and checks that their fields arrive, or that a bad
 * size is refused with an error naming its place.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "support/LoadErrors.h"

using namespace Platform;
using PhysicsTest::PhysicsWorld;

TEST(ColliderLoading, CollidersAreBuiltFromFilesWithTheirFields) {
  PhysicsWorld w;
  auto roots = w.Build(R"({"objects": [{"name": "crate", "layer": 4, "components": [
      {"type": "Platform::BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 3, 4]},
      {"type": "Platform::RigidBody", "isKinematic": true}]}]})");
  auto* box = roots[0]->GetComponent<BoxCollider>();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_EQ(box->Size(), (Vector3{2, 3, 4}));
  // The body comes after the collider in the file, and the collider must still find it.
  EXPECT_TRUE(box->AttachedRigidBody()->IsKinematic());
  const Bounds b = box->GetBounds();
  // The object sits at the origin, so the bounds are centred on the collider's own offset of 1.
  EXPECT_NEAR(b.center.y, 1.0f, 1e-4f);
  EXPECT_NEAR(b.Size().z, 4.0f, 0.1f);
}

TEST(ColliderLoading, ANonPositiveSizeIsALoadErrorNamingTheFileAndPlace) {
  // Zero is refused just like a negative size, and every message must also contain the phrase
  // given last.
  TestSupport::ExpectComponentLoadErrors<PhysicsWorld>(
      {
          {R"({"type": "Platform::BoxCollider", "size": [1, 0, 1]})", "inline: /objects/0/components/0/size"},
          {R"({"type": "Platform::BoxCollider", "size": [1, -2, 1]})", "inline: /objects/0/components/0/size"},
          {R"({"type": "Platform::SphereCollider", "radius": -1})", "inline: /objects/0/components/0/radius"},
          {R"({"type": "Platform::SphereCollider", "radius": 0})", "inline: /objects/0/components/0/radius"},
          {R"({"type": "Platform::CapsuleCollider", "height": 0})", "inline: /objects/0/components/0/height"},
      },
      "greater than 0");
}
