// Where the copies go: flat on the scatter's plane, dropped onto colliders (holes, avoided layers,
// steep surfaces, layers and triggers the rays pass), and kept out of the modifier zones.
#include <gtest/gtest.h>

#include "ScatterFixture.h"
#include "platform/math/Quaternion.h"

namespace ScatterTest {
namespace {

using ObjectScatter::ProjectionMode;
using Platform::Quaternion;

// Intensity 4 over a 4 x 1 rectangle: one row of points at x = 0.5, 1.5, 2.5, 3.5 and y = 0.5.
const std::vector<Vector2> kRow{{0, 0}, {4, 0}, {4, 1}, {0, 1}};

std::vector<bool> Active(const ObjectScatter::ObjectScatter& s) {
  std::vector<bool> out;
  for (const auto& p : s.Instances()) out.push_back(p.obj && p.obj->ActiveSelf());
  return out;
}

TEST_F(ScatterFixture, GridPlacesOnTheScatterPlaneWithTheOffsetAlongWorldAxes) {
  auto* s = MakeScatter(kRow, DistributionMode::Inside, {5, 1, 0});
  s->GetTransform().SetEulerAngles({0, 90, 0});  // right is world -z, forward world +x
  s->intensity = 4;
  s->offsetPosition = {0, 2, 0};
  s->offsetRotation = {0, 30, 0};
  s->Refresh();
  ASSERT_EQ(s->Instances().size(), 4u);
  const Platform::Transform& copy = s->Instances()[1].obj->GetTransform();
  ExpectNear(copy.Position(), {5.5f, 3, -1.5f});
  ExpectNear(copy.LocalEulerAngles(), {0, 30, 0}, 1e-3f);
  ExpectNear(copy.LocalScale(), {1, 1, 1});
}

struct CollidersFixture : ScatterFixture {
  ObjectScatter::ObjectScatter* s = MakeScatter(kRow, DistributionMode::Inside, {0, 10, 0});
  CollidersFixture() {
    s->intensity = 4;
    s->projection = ProjectionMode::Colliders;
    s->ignoreMask = {1u << 6};
    s->avoidMask = {1u << 5};
    MakeBox(0.5f, 0.5f, 0.0f, {0.8f, 1, 0.8f});           // ground under the first point
    MakeBox(0.5f, 0.5f, 5.0f, {0.8f, 1, 0.8f}, 6);        // a layer the rays ignore
    MakeBox(0.5f, 0.5f, 7.0f, {0.8f, 1, 0.8f}, 0, true);  // a trigger: rays pass it
    //                                                          nothing under the second point
    MakeBox(2.5f, 0.5f, 0.0f, {0.8f, 1, 0.8f}, 5);              // an avoided layer under the third
    SceneObject* slope = MakeBox(3.8f, 0.5f, 0.0f, {2, 2, 2});  // a 45-degree face under the fourth
    slope->GetTransform().SetEulerAngles({0, 0, 45});
  }
};

TEST_F(CollidersFixture, CopiesLandOnTheFirstSurfaceTheRayMayHitAndElseStayInactive) {
  s->useSlope = true;
  s->slope = 30;
  s->Refresh();
  EXPECT_EQ(Active(*s), (std::vector<bool>{true, false, false, false}));
  ExpectNear(s->Instances()[0].obj->GetTransform().Position(), {0.5f, 0, 0.5f}, 1e-3f);
  ASSERT_EQ(s->InstancesCache().size(), 4u) << "rejected copies stay in the level";

  s->slope = 50;
  s->followCollisionNormals = true;
  s->Refresh();
  EXPECT_EQ(Active(*s), (std::vector<bool>{true, false, false, true}));
  const Platform::Transform& tilted = s->Instances()[3].obj->GetTransform();
  ExpectNear(tilted.Up(), {-0.7071f, 0.7071f, 0}, 1e-3f);
}

TEST_F(CollidersFixture, ProjectedCopiesTurnAboutXThenZThenYAndThenOffset) {
  s->offsetRotation = {90, 90, 0};
  s->offsetPosition = {0, 1, 0};
  s->Refresh();
  const Platform::Transform& copy = s->Instances()[0].obj->GetTransform();
  const Quaternion expected = Quaternion::AngleAxis(90, Vector3::Right()) * Quaternion::AngleAxis(90, Vector3::Up());
  EXPECT_LT(Quaternion::Angle(copy.Rotation(), expected), 0.01f);
  ExpectNear(copy.Position(), {0.5f, 1, 0.5f}, 1e-3f);
}

TEST_F(ScatterFixture, ModifierZonesKeepCopiesOutWithTheirOffsetsIncluded) {
  struct Case {
    const char* what;
    DistributionMode mode;
    std::vector<Vector2> points;
    float width;
    Vector3 modifierAt;
    Vector3 offset;
    std::vector<bool> active;
  } cases[] = {
      {"a street along x = 1.5",
       DistributionMode::Alongside,
       {{1.5f, -5}, {1.5f, 5}},
       0.4f,
       {},
       {},
       {true, false, true, true}},
      {"around (3.5, 0.5), within 2 inclusive",
       DistributionMode::AroundPoints,
       {{3.5f, 0.5f}},
       2.0f,
       {},
       {},
       {true, false, false, false}},
      {"the same, copies moved by -1 in x",
       DistributionMode::AroundPoints,
       {{3.5f, 0.5f}},
       2.0f,
       {},
       {-1, 0, 0},
       {true, true, false, false}},
      {"inside a square in the modifier's own space",
       DistributionMode::Inside,
       {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}},
       1.0f,
       {3.5f, 0, 0.5f},
       {},
       {true, true, true, false}},
  };
  for (const Case& c : cases) {
    auto* s = MakeScatter(kRow);
    s->intensity = 4;
    s->offsetPosition = c.offset;
    s->modifierPaths = {MakeModifier(c.points, c.mode, c.width, c.modifierAt), nullptr};  // empty entries are skipped
    s->Refresh();
    EXPECT_EQ(Active(*s), c.active) << c.what;
  }
}

}  // namespace
}  // namespace ScatterTest
