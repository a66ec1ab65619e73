// Where candidate points come from: the even grid of cell centres, the random draws, the Mesh
// projection's square grid and its vertices, and the Poisson-disk spread.
#include <gtest/gtest.h>

#include "ScatterFixture.h"
#include "platform/random/Random.h"
#include "platform/render/Renderer.h"
#include "scatter/BlueNoise.h"
#include "scatter/ObjectScatterHelper.h"

namespace ScatterTest {
namespace {

using ObjectScatter::ProjectionMode;
using ObjectScatter::SpreadMode;

// Compares the points a spread produces with values the tests work out for themselves: from the
// cell formula, by replaying a generator with the same seed, or by transforming mesh vertices.
// Most tests build a scatter through ScatterFixture, set its spread or projection, call Refresh
// and read Instances, where pathPoint is the point on the path and obj its copy. A path's x and y
// become x and z in the world. The Poisson-disk sampler is also called directly, with a generator
// of its own and no world.
const std::vector<Vector2> kRectangle{{0, 0}, {10, 0}, {10, 5}, {0, 5}};

TEST_F(ScatterFixture, EvenSpreadPutsPointsAtTheCellCentresColumnByColumn) {
  auto* s = MakeScatter(kRectangle);
  s->Refresh();
  // n = trunc(sqrt(10 * 20 / 5)) = 6 columns, m = 20 / 6 = 3 rows.
  ASSERT_EQ(s->Instances().size(), 18u);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 3; ++j) {
      // Columns are the outer loop, so the point in column i and row j has index i * 3 + j. The
      // first is at (0.833, 0.833), half a cell in from the corner.
      const Vector2 p = s->Instances()[static_cast<size_t>(i * 3 + j)].pathPoint;
      EXPECT_NEAR(p.x, 10.0f / 6.0f * (static_cast<float>(i) + 0.5f), 1e-5f);
      EXPECT_NEAR(p.y, 5.0f / 3.0f * (static_cast<float>(j) + 0.5f), 1e-5f);
    }
  // Grid projection: on the scatter's plane, one copy per point.
  for (const auto& p : s->Instances()) {
    ASSERT_TRUE(p.obj);
    EXPECT_TRUE(p.obj->ActiveSelf());
    ExpectNear(p.obj->GetTransform().Position(), {p.pathPoint.x, 0, p.pathPoint.y});
  }
}

TEST_F(ScatterFixture, EvenSpreadOfARectangleWithoutDepthGivesNothing) {
  // Both points have y = 0, so the bounds have no height, the value the column formula divides by.
  // The result has to be an empty list with no error logged.
  auto* s = MakeScatter({{0, 0}, {10, 0}});
  s->Refresh();
  EXPECT_TRUE(s->Instances().empty());
  EXPECT_TRUE(tw.log.errors.empty());
}

TEST_F(ScatterFixture, RandomSpreadDrawsXThenYAndKeepsOnlyWhatThePathContains) {
  const std::vector<Vector2> triangle{{0, 0}, {10, 0}, {0, 10}};
  auto* s = MakeScatter(triangle);
  s->spread = SpreadMode::Random;
  // Seeded directly before Refresh, so that the refresh and the replay below start at the same
  // place in the random sequence.
  world.GetRandom().Seed(3);
  s->Refresh();
  Platform::Random replay;
  replay.Seed(3);
  std::vector<Vector2> expected;
  // Twenty draws, the intensity the scatter has when a test sets none. A draw outside the triangle
  // uses up its turn.
  for (int i = 0; i < 20; ++i) {
    // Two separate statements fix the order of the draws; swapping them would pair the numbers
    // differently and match no point.
    const float x = replay.Range(0.0f, 10.0f);
    const float y = replay.Range(0.0f, 10.0f);
    if (ObjectScatter::ObjectScatterHelper::ContainsPoint(triangle, {x, y})) expected.push_back({x, y});
  }
  // This and the next line make sure the seed gives draws on both sides of the triangle's edge, or
  // the filter would go untested.
  ASSERT_GT(expected.size(), 0u);
  ASSERT_LT(expected.size(), 20u) << "some draws fall outside the triangle and are not replaced";
  ASSERT_EQ(s->Instances().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(s->Instances()[i].pathPoint, expected[i]);
}

TEST_F(ScatterFixture, MeshProjectionTakesAHundredPointsOntoTheVerticesInOrder) {
  auto mesh = std::make_unique<Platform::Mesh>();
  for (int v = 0; v < 7; ++v) mesh->vertices.push_back({{static_cast<float>(v), 0, 0}, {0, 1, 0}, {}, {}});
  auto* meshAsset = static_cast<Platform::Mesh*>(world.AddAsset("", std::move(mesh)));
  SceneObject* holder = world.CreateObject("Ground");
  // The ground is moved and turned so that a copy placed at a vertex's local position, without the
  // holder's transform, would be in the wrong place.
  holder->GetTransform().SetPosition({0, 2, 10});
  holder->GetTransform().SetEulerAngles({0, 90, 0});
  auto* renderer = holder->AddComponent<Platform::MeshRenderer>();
  renderer->mesh = meshAsset;

  auto* s = MakeScatter(kRectangle);
  s->projection = ProjectionMode::Mesh;
  s->meshFilterToProject = renderer;
  s->Refresh();
  ASSERT_EQ(s->Instances().size(), 100u);  // (20 / 2) x (20 / 2), every candidate accepted
  for (size_t j = 0; j < 100; ++j) {
    // Spreads 100 points over 7 vertices in runs: j = 14 gives 0.98 and so vertex 0, j = 15 gives
    // 1.05 and so vertex 1, and j = 99 gives 6.93, so the index never reaches 7.
    const int k = static_cast<int>(static_cast<float>(j) / 100.0f * 7.0f);
    const SceneObject* copy = s->Instances()[j].obj.Get();
    ASSERT_TRUE(copy && copy->ActiveSelf());
    ExpectNear(copy->GetTransform().Position(), holder->GetTransform().TransformPoint({static_cast<float>(k), 0, 0}));
  }

  // Without a mesh the refresh still keeps entries with copies, but each of them has to be
  // switched off.
  s->meshFilterToProject = nullptr;
  s->Refresh();
  for (const SceneObject* copy : Copies(*s)) EXPECT_FALSE(copy->ActiveSelf()) << "no mesh: nothing is placed";
}

TEST(ScatterBlueNoise, SamplesKeepTheirDistanceStayInsideAndRepeatWithTheSeed) {
  const Vector2 mn{-3, 2}, mx{17, 12};
  const float r = 0.8f;
  auto sample = [&](uint32_t seed) {
    Platform::Random rng;
    rng.Seed(seed);
    std::vector<Vector2> out;
    EXPECT_TRUE(ObjectScatter::BlueNoise::Sample(rng, mn, mx, r, out));
    return out;
  };
  // The bound below is 200 / 0.64 * 0.45 = 140 points, well under the roughly 347 that one point
  // per 0.9 * r * r would give, so it holds without depending on the seed's exact count.
  const std::vector<Vector2> points = sample(11);
  // A filled rectangle: about one point per r * r * 0.9 of area (hexagonal packing is 0.87).
  EXPECT_GT(points.size(), static_cast<size_t>(200.0f / (r * r) * 0.45f));
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_TRUE(points[i].x >= mn.x && points[i].x <= mx.x && points[i].y >= mn.y && points[i].y <= mx.y);
    for (size_t k = i + 1; k < points.size(); ++k)
      ASSERT_GE(Vector2::Distance(points[i], points[k]), r) << i << " and " << k;
  }
  // The whole lists are compared, so the same seed must repeat both the points and their order.
  EXPECT_EQ(sample(11), points);
  EXPECT_NE(sample(12), points);

  // A strip narrower than the spacing (a sidewalk) fills along its length like a wide area does.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    Platform::Random strip;
    strip.Seed(seed);
    std::vector<Vector2> out;
    ASSERT_TRUE(ObjectScatter::BlueNoise::Sample(strip, {-4.25f, -0.2f}, {4.25f, 0.2f}, 2.0f, out));
    EXPECT_GE(out.size(), 3u) << "seed " << seed;  // gaps under twice the spacing: at least 3 over 8.5
  }

  Platform::Random rng;
  std::vector<Vector2> none;
  // A spacing of zero is refused through the return value, and a refused call must leave the
  // output list empty.
  EXPECT_FALSE(ObjectScatter::BlueNoise::Sample(rng, mn, mx, 0.0f, none));
  EXPECT_FALSE(ObjectScatter::BlueNoise::Sample(rng, mn, mx, 1e-6f, none)) << "a grid too fine is refused";
  EXPECT_TRUE(none.empty());
}

TEST_F(ScatterFixture, BlueNoiseSpreadKeepsAtMostIntensityOfThePointsThePathAccepts) {
  auto* s = MakeScatter({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
  s->spread = SpreadMode::BlueNoise;
  s->minDistance = 2.0f;
  // Far more than fits at this spacing, so the count that follows is limited by the distance
  // alone.
  s->intensity = 1000;
  s->Refresh();
  const size_t all = s->Instances().size();
  EXPECT_GT(all, 40u);
  EXPECT_LT(all, 1000u);
  // Below the 40 points known to fit, so now the intensity is what limits the count.
  s->intensity = 30;
  s->Refresh();
  ASSERT_EQ(s->Instances().size(), 30u);
  for (size_t i = 0; i < 30; ++i)
    for (size_t k = i + 1; k < 30; ++k)
      EXPECT_GE(Vector2::Distance(s->Instances()[i].pathPoint, s->Instances()[k].pathPoint), 2.0f);

  // The bad value is found before the old copies are touched: one error naming the field, and the
  // 30 copies from the last refresh remain.
  s->minDistance = -1.0f;
  s->Refresh();
  ASSERT_EQ(tw.log.errors.size(), 1u);
  EXPECT_NE(tw.log.errors[0].find("minDistance"), std::string::npos) << tw.log.errors[0];
  EXPECT_EQ(s->Instances().size(), 30u) << "a refresh that cannot run clears nothing";
}

}  // namespace
}  // namespace ScatterTest
