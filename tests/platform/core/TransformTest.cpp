/*
 * Pins down the conventions of Transform and Quaternion: axes, order of the Euler angles, their
 * range, and how children follow, keep or change their placement under a parent. The fixture's
 * world owns the objects and Make hands out references to their transforms. Expected values are
 * worked out by hand or built by a second route through the same math, then compared within a
 * tolerance because of float rounding.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"

using namespace Platform;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct TransformFixture : ::testing::Test {
  World world;
  Transform& Make(const char* name, Transform* parent = nullptr) {
    return world.CreateObject(name, parent)->GetTransform();
  }
};

TEST_F(TransformFixture, AYawTurnsForwardTowardRight) {
  Transform& t = Make("a");
  t.SetEulerAngles({0, 90, 0});
  // Forward is +z and right is +x before turning; a yaw of 90 takes them to +x and -z.
  ExpectNear(t.Forward(), {1, 0, 0});
  ExpectNear(t.Right(), {0, 0, -1});
  // Setting the angles replaces the earlier yaw; it is not added to it.
  t.SetEulerAngles({-90, 0, 0});  // pitch up
  ExpectNear(t.Forward(), {0, 1, 0});
}

TEST_F(TransformFixture, EulerAnglesApplyZThenXThenY) {
  const Quaternion q = Quaternion::Euler(30, 40, 50);
  // In a product of quaternions the rightmost acts first on the vector: 50 about z, then 30 about
  // x, then 40 about y.
  const Quaternion composed = Quaternion::AngleAxis(40, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                              Quaternion::AngleAxis(50, Vector3::Forward());
  const Vector3 v{0.3f, -0.7f, 0.2f};
  ExpectNear(q * v, composed * v);
}

// Each input comes back as the same angle brought into range: -90 reads 270, and 725 reads 725 -
// 720 = 5.
TEST_F(TransformFixture, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{0, -90, 0}, {0, 270, 0}},       {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, -30}, {350, 0, 330}},
      {{0, 360, 0}, {0, 0, 0}},         {{0, 725, 0}, {0, 5, 0}},     {{45, 180, 0}, {45, 180, 0}},
      {{80, 100, 120}, {80, 100, 120}},
  };
  for (const auto& c : cases) {
    const Vector3 e = Quaternion::Euler(c.in).EulerAngles();
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    for (int i = 0; i < 3; ++i) {
      // The range is checked apart from the value, since DeltaAngle would accept -90 for 270.
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
      // 0 and 359.99 are the same angle
      const float d = std::fabs(Mathf::DeltaAngle(e[i], c.out[i]));
      EXPECT_LT(d, 1e-2f) << "axis " << i << " got " << e[i];
    }
  }
  // Looking straight down folds roll into yaw but keeps the direction.
  const Quaternion down = Quaternion::Euler(90, 30, 20);
  const Quaternion again = Quaternion::Euler(down.EulerAngles());
  // The angles themselves may differ here, so two directions are compared: forward and up together
  // fix the whole rotation.
  ExpectNear(again * Vector3::Forward(), down * Vector3::Forward());
  ExpectNear(again * Vector3::Up(), down * Vector3::Up());
}

TEST_F(TransformFixture, YawTowardADirectionMatchesTheYawOfItsHeading) {
  // Headings all round, the signed zeros, tiny angles either side of 0 and 180, and no direction at all.
  const float dirs[][2] = {{0, 1},      {1, 0},        {0, -1},     {-1, 0},     {1, 1},      {-3, -4},
                           {-0.0f, -1}, {0.0f, -1},    {1e-6f, 1},  {-1e-6f, 1}, {1e-6f, -1}, {-1e-6f, -1},
                           {0, 0},      {-0.0f, 0.0f}, {2e-3f, -5}, {7, -2e-4f}};
  Transform& parent = Make("parent");
  parent.SetEulerAngles({0, 30, 0});
  Transform& child = Make("child", &parent);
  Transform& tilted = Make("tilted");
  for (const auto& d : dirs) {
    SCOPED_TRACE(testing::Message() << d[0] << ", " << d[1]);
    // A zero direction, whatever the signs of its zeros, counts as yaw 0.
    const bool none = d[0] == 0.0f && d[1] == 0.0f;
    // Each pair is x then z, and the angle is measured from +z toward +x: (1, 0) gives 90 and (-3,
    // -4) gives about -143.13.
    const float yaw = none ? 0.0f : std::atan2(d[0], d[1]) * Mathf::Rad2Deg;
    // Three situations: a plain root, a child whose parent is yawed by 30, and a transform with
    // pitch and roll. The child shows that the yaw is set in world space and not relative to the
    // parent.
    for (Transform* t : {&Make("root"), &child, &tilted}) {
      // Set again for each direction, so every pass starts from the same tilt and yaw 0.
      if (t == &tilted) t->SetEulerAngles({20, 0, 10});
      Transform& reference = Make("reference");
      // The reference keeps the target's pitch and roll and takes the new yaw, which is what
      // SetYawRotation has to give.
      reference.SetEulerAngles({t->EulerAngles().x, yaw, t->EulerAngles().z});
      t->SetYawRotation(Quaternion::YawToward(d[0], d[1]));
      ExpectNear(t->Forward(), reference.Forward(), 1e-5f);
      ExpectNear(t->Up(), reference.Up(), 1e-5f);
      // The dot product with itself is the squared length: the result must stay a unit quaternion.
      EXPECT_NEAR(Quaternion::Dot(t->Rotation(), t->Rotation()), 1.0f, 1e-6f);
    }
  }
}

TEST_F(TransformFixture, ChildrenFollowTheParentsPlacement) {
  Transform& parent = Make("parent");
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  Transform& child = Make("child", &parent);
  EXPECT_EQ(child.GetParent(), &parent);
  ExpectNear(child.Position(), {10, 0, 0});  // created at the parent's origin
  child.SetLocalPosition({0, 0, 1});
  // The local step of 1 along z is doubled by the parent's scale and turned to +x by its yaw: 10 +
  // 2 = 12.
  ExpectNear(child.Position(), {12, 0, 0});
  ExpectNear(child.LossyScale(), {2, 2, 2});
  child.SetPosition({10, 4, 0});
  // The way back divides by the scale: 4 units above the parent in world space are 2 in local
  // space.
  ExpectNear(child.LocalPosition(), {0, 2, 0});
  ExpectNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});
  // The child's version has to rise when only its parent moves, or whoever compares versions would
  // miss the move.
  const uint32_t before = child.Version();
  parent.Translate({0, 0, 1});  // along the parent's own forward, which is world +x
  EXPECT_GT(child.Version(), before);
  // The parent's own scale of 2 does not stretch the step: it moves 1, from 10 to 11.
  ExpectNear(parent.Position(), {11, 0, 0});
  ExpectNear(child.Position(), {11, 4, 0});
}

TEST_F(TransformFixture, ReparentingKeepsWorldOrLocalPlacementAsAsked) {
  Transform& a = Make("a");
  a.SetPosition({5, 0, 0});
  a.SetEulerAngles({0, 90, 0});
  a.SetLocalScale({2, 2, 2});
  Transform& b = Make("b");
  b.SetPosition({1, 2, 3});
  b.SetEulerAngles({0, 45, 0});

  // With true the world placement is kept, so the local values must make up for the parent: its
  // scale of 2 is cancelled to leave a world scale of 1.
  b.SetParent(&a, true);
  ExpectNear(b.Position(), {1, 2, 3});
  ExpectNear(b.EulerAngles(), {0, 45, 0});
  ExpectNear(b.LossyScale(), {1, 1, 1});
  EXPECT_EQ(world.Roots().size(), 1u);

  // With false the local values are kept, and without a parent they are the world placement too.
  b.SetParent(nullptr, false);
  EXPECT_EQ(world.Roots().size(), 2u);
  ExpectNear(b.Position(), b.LocalPosition());

  Transform& c = Make("c");
  c.SetLocalPosition({0, 0, 1});
  c.SetParent(&a, false);
  ExpectNear(c.LocalPosition(), {0, 0, 1});
  // The same sum as for any child: 5 + 2 * 1 = 7 along the parent's forward, world +x.
  ExpectNear(c.Position(), {7, 0, 0});

  c.SetParent(&c, true);  // refused: no change
  a.SetParent(&c, true);  // refused: would make a cycle
  EXPECT_EQ(a.GetParent(), nullptr);
  EXPECT_EQ(c.GetParent(), &a);
}

TEST_F(TransformFixture, FindsDescendantsByPathOfNames) {
  Transform& root = Make("root");
  Transform& body = Make("Body", &root);
  Transform& arm = Make("Arm", &body);
  EXPECT_EQ(root.Find("Body/Arm"), &arm);
  EXPECT_EQ(root.Find("Body"), &body);
  // Each name in the path is looked up among direct children, so a grandchild is not found by its
  // bare name.
  EXPECT_EQ(root.Find("Arm"), nullptr);
  EXPECT_EQ(root.Find("Body/Leg"), nullptr);
  EXPECT_EQ(arm.GetSiblingIndex(), 0);
  EXPECT_TRUE(arm.IsChildOf(root));
}

}  // namespace
