// The plane geometry of scatter paths: polygons, nearness to points and segments, bounding rectangles,
// and the small numeric helpers.
#include <gtest/gtest.h>

#include "ScatterFixture.h"
#include "scatter/ObjectScatterBoundary.h"
#include "scatter/ObjectScatterHelper.h"
#include "scatter/Utils.h"

namespace ScatterTest {
namespace {

using ObjectScatter::ObjectScatterBoundary;
using ObjectScatter::ObjectScatterHelper;
using ObjectScatter::Utils;

TEST(ScatterGeometry, PolygonsContainByTheEvenOddRuleWithLowerEdgesInside) {
  const std::vector<Vector2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // A bow tie: its edges cross; the even-odd rule still reads both lobes as inside.
  const std::vector<Vector2> bowTie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  struct Case {
    const std::vector<Vector2>* polygon;
    Vector2 p;
    bool inside;
  } cases[] = {
      {&square, {0.5f, 0.5f}, true},  {&square, {1.5f, 0.5f}, false},  {&square, {0.5f, 0.0f}, true},
      {&square, {0.5f, 1.0f}, false}, {&square, {-0.1f, 0.5f}, false}, {&bowTie, {0.3f, 1.0f}, true},
      {&bowTie, {1.7f, 1.0f}, true},  {&bowTie, {1.0f, 0.3f}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ObjectScatterHelper::ContainsPoint(*c.polygon, c.p), c.inside) << c.p.x << ", " << c.p.y;
  EXPECT_FALSE(ObjectScatterHelper::ContainsPoint({}, {0, 0}));
}

struct NearnessFixture : ScatterFixture {
  // A path object moved and turned, so the tests also show that path points go through its transform:
  // local (x, 0, y) of an object at (10, 0, 0) turned 90 degrees is world (10 + y, 0, -x).
  Platform::Transform& path = world.CreateObject("Path")->GetTransform();
  NearnessFixture() {
    path.SetPosition({10, 0, 0});
    path.SetEulerAngles({0, 90, 0});
  }
};

TEST_F(NearnessFixture, NearAPointIsInclusiveAndNearASegmentIsStrict) {
  const std::vector<Vector2> one{{0, 0}};  // world (10, 0)
  EXPECT_TRUE(ObjectScatterHelper::IsCloseToPoint(path, one, {11, 0}, 1.0f));
  EXPECT_FALSE(ObjectScatterHelper::IsCloseToPoint(path, one, {11.01f, 0}, 1.0f));
  const std::vector<Vector2> line{{0, 0}, {0, 4}};  // world (10, 0) to (14, 0)
  EXPECT_FALSE(ObjectScatterHelper::IsCloseToASegment(path, line, {12, 1}, 1.0f, false, DistributionMode::Alongside));
  EXPECT_TRUE(
      ObjectScatterHelper::IsCloseToASegment(path, line, {12, 0.99f}, 1.0f, false, DistributionMode::Alongside));
  EXPECT_FALSE(ObjectScatterHelper::IsCloseToPoint(path, {}, {10, 0}, 1.0f));
}

TEST_F(NearnessFixture, OnlyAloneLoopClosesThePath) {
  // Triangle world (10, 0), (14, 0), (10, -4): its closing side runs along x = 10.
  const std::vector<Vector2> triangle{{0, 0}, {0, 4}, {4, 0}};
  const Vector2 nearClosingSide{10.2f, -2};
  struct Case {
    bool loop;
    DistributionMode mode;
    bool near;
  } cases[] = {
      {false, DistributionMode::Alongside, false},
      {true, DistributionMode::Alongside, true},
      {true, DistributionMode::Inside, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ObjectScatterHelper::IsCloseToASegment(path, triangle, nearClosingSide, 0.5f, c.loop, c.mode), c.near)
        << "loop " << c.loop << " mode " << static_cast<int>(c.mode);
  // One point: no segment, unless the loop closes a zero-length one onto the point itself.
  const std::vector<Vector2> one{{0, 0}};
  EXPECT_FALSE(ObjectScatterHelper::IsCloseToASegment(path, one, {10.5f, 0}, 1.0f, false, DistributionMode::Alongside));
  EXPECT_TRUE(ObjectScatterHelper::IsCloseToASegment(path, one, {10.5f, 0}, 1.0f, true, DistributionMode::Alongside));
  EXPECT_FALSE(ObjectScatterHelper::IsCloseToASegment(path, {}, {10, 0}, 1.0f, true, DistributionMode::Alongside));
}

TEST(ScatterGeometry, DistanceToASegmentClampsToItsEnds) {
  struct Case {
    Vector2 pt, p1, p2, closest;
    double distance;
  } cases[] = {
      {{1, 2}, {0, 0}, {4, 0}, {1, 0}, 2.0},              // beside the segment
      {{-3, 4}, {0, 0}, {4, 0}, {0, 0}, 5.0},             // before its start
      {{7, 4}, {0, 0}, {4, 0}, {4, 0}, 5.0},              // past its end
      {{3, 4}, {1, 1}, {1, 1}, {1, 1}, std::sqrt(13.0)},  // a point, not a segment
  };
  for (const Case& c : cases) {
    Vector2 closest;
    EXPECT_NEAR(ObjectScatterHelper::FindDistanceSegment(c.pt, c.p1, c.p2, closest), c.distance, 1e-6);
    EXPECT_EQ(closest, c.closest);
  }
  // Single precision, handed out as double: the float's value exactly.
  Vector2 closest;
  EXPECT_EQ(ObjectScatterHelper::FindDistanceSegment({0.1f, 0.3f}, {0, 0}, {0, 0}, closest),
            static_cast<double>(Vector2{0.1f, 0.3f}.Magnitude()));
}

TEST(ScatterGeometry, BoundariesSpanThePointsAndAnEmptyListChangesNothing) {
  ObjectScatterBoundary b;
  EXPECT_EQ(b.Dimensions(), (Vector2{2, 2}));
  EXPECT_EQ(b.CornersMidPoint(), (Vector2{0, 0}));
  ASSERT_TRUE(b.CalculateBoundaries({{-2, 1}, {4, 3}, {0, -1}}));
  EXPECT_EQ(b.MinCorner(), (Vector2{-2, -1}));
  EXPECT_EQ(b.MaxCorner(), (Vector2{4, 3}));
  EXPECT_EQ(b.CornersMidPoint(), (Vector2{1, 1}));
  EXPECT_EQ(b.Dimensions(), (Vector2{6, 4}));
  EXPECT_EQ(b.Corners()[1], (Vector2{4, -1}));
  EXPECT_EQ(b.Corners()[3], (Vector2{-2, 3}));
  EXPECT_FALSE(b.CalculateBoundaries({}));
  EXPECT_EQ(b.Dimensions(), (Vector2{6, 4}));
}

TEST_F(ScatterFixture, UtilsMapWithoutClampingAndTestLayerBitsModulo32) {
  EXPECT_FLOAT_EQ(Utils::Map(5, 0, 10, 0, 100), 50.0f);
  EXPECT_FLOAT_EQ(Utils::Map(15, 0, 10, 0, 100), 150.0f);
  EXPECT_FLOAT_EQ(Utils::Map(-5, 0, 10, 100, 200), 50.0f);
  ExpectNear(Utils::MidPoint({0, 2, -4}, {2, 4, 4}), {1, 3, 0});

  const Platform::LayerMask bits0and3{0b1001};
  EXPECT_TRUE(Utils::LayerMaskContains(3, bits0and3));
  EXPECT_TRUE(Utils::LayerMaskContains(35, bits0and3));
  EXPECT_FALSE(Utils::LayerMaskContains(4, bits0and3));
  SceneObject* box = MakeBox(0, 0, 0, {1, 1, 1}, 3);
  EXPECT_TRUE(Utils::LayerMaskContains(*box->GetComponent<Platform::Collider>(), bits0and3));
  box->SetLayer(2);
  EXPECT_FALSE(Utils::LayerMaskContains(*box->GetComponent<Platform::Collider>(), bits0and3));
}

}  // namespace
}  // namespace ScatterTest
