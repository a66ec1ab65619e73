// A refresh keeps the copies when only their placement changes and rebuilds them when the points
// change; what it does without the editor, without templates and without a usable path.
#include <gtest/gtest.h>

#include <set>

#include "ScatterFixture.h"

namespace ScatterTest {
namespace {

using ObjectScatter::SpreadMode;

// With the default intensity of 20, the grid is n = trunc(sqrt(10 * 20 / 5)) = 6 by m = trunc(20 /
// 6) = 3, hence the 18 copies the tests start from.
const std::vector<Vector2> kRectangle{{0, 0}, {10, 0}, {10, 5}, {0, 5}};

// A missing copy yields "(none)" instead of being skipped, so names keep the positions of their
// copies.
std::vector<std::string> Names(const std::vector<SceneObject*>& copies) {
  std::vector<std::string> out;
  for (const SceneObject* c : copies) out.push_back(c ? c->Name() : "(none)");
  return out;
}

// The constructor already refreshes once, so each test starts from 18 copies and its own refresh
// is compared with that state.
struct RefreshFixture : ScatterFixture {
  ObjectScatter::ObjectScatter* s = MakeScatter(kRectangle);
  RefreshFixture() {
    s->templates = {Template("Marker"), Template("Post")};
    s->Refresh();
  }
};

TEST_F(RefreshFixture, ChangingOnlyARandomRangeKeepsEveryCopyAndRedrawsItsScale) {
  const std::vector<SceneObject*> before = Copies(*s);
  const std::vector<std::string> templates = Names(before);
  ASSERT_EQ(before.size(), 18u);
  EXPECT_EQ(std::set<std::string>(templates.begin(), templates.end()).size(), 18u) << "every copy has its own name";
  EXPECT_EQ(s->CreatedByLastRefresh(), 18);

  s->randomScale = {{0.5f, 0.5f, 0.5f}, {1.5f, 1.5f, 1.5f}};
  s->Refresh();
  // Compares pointers, so equality means the very same objects and not equal replacements.
  EXPECT_EQ(Copies(*s), before);
  EXPECT_EQ(Names(Copies(*s)), templates);
  EXPECT_EQ(s->CreatedByLastRefresh(), 0);
  EXPECT_EQ(s->DestroyedByLastRefresh(), 0);
  std::set<float> scales;
  for (const SceneObject* c : Copies(*s)) {
    const Vector3 scale = c->GetTransform().LocalScale();
    EXPECT_EQ(scale.x, scale.y);  // one draw for all axes by default
    EXPECT_EQ(scale.x, scale.z);
    EXPECT_TRUE(scale.x >= 0.5f && scale.x <= 1.5f) << scale.x;
    scales.insert(scale.x);
  }
  // Separate draws may coincide, so this asks for clearly more than one scale and not for 18
  // different ones.
  EXPECT_GT(scales.size(), 10u);
}

TEST_F(RefreshFixture, ChangingIntensityDestroysAndRecreatesEveryCopy) {
  // Ref turns false once its object is destroyed; a raw pointer would dangle and could not be
  // tested.
  std::vector<Platform::Ref<SceneObject>> before;
  for (SceneObject* c : Copies(*s)) before.emplace_back(c);
  // trunc(sqrt(10 * 21 / 5)) is still 6 and 21 / 6 still gives 3, so only the counters and the
  // refs reveal the rebuild.
  s->intensity = 21;  // still 6 x 3 points, but a full restart
  s->Refresh();
  EXPECT_EQ(s->DestroyedByLastRefresh(), 18);
  EXPECT_EQ(s->CreatedByLastRefresh(), 18);
  for (const auto& r : before) EXPECT_FALSE(r) << "destroyed at once while editing";
  EXPECT_EQ(s->GetTransform().ChildCount(), 18);
}

TEST_F(RefreshFixture, ANonFullRefreshCreatesOrDestroysOnlyTheDifference) {
  const std::vector<SceneObject*> before = Copies(*s);
  auto* path = s->Path();
  // New points and a new spread mode, unlike a new intensity, do not force a restart: 18 copies
  // are kept and 2 added.
  path->points = {{0, 0}, {5, 0}, {5, 5}, {0, 5}};  // the left half: fewer cells inside it
  s->spread = SpreadMode::Even;
  s->Refresh();
  // n = trunc(sqrt(5 * 20 / 5)) = 4, m = 5: 20 points over the half instead of 18 over the whole.
  ASSERT_EQ(s->Instances().size(), 20u);
  EXPECT_EQ(s->CreatedByLastRefresh(), 2);
  EXPECT_EQ(s->DestroyedByLastRefresh(), 0);
  const std::vector<SceneObject*> after = Copies(*s);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << "existing copies go to the points in order";

  path->points = {{0, 0}, {10, 0}, {10, 1}, {0, 1}};  // n = trunc(sqrt(200)) = 14, m = 1
  s->Refresh();
  EXPECT_EQ(s->Instances().size(), 14u);
  EXPECT_EQ(s->CreatedByLastRefresh(), 0);
  EXPECT_EQ(s->DestroyedByLastRefresh(), 6);
  EXPECT_EQ(s->InstancesCache().size(), 14u);
  EXPECT_EQ(s->GetTransform().ChildCount(), 14);
}

// The placement records outlive the copies: 18 entries remain, each without an object.
TEST_F(RefreshFixture, WithoutTemplatesEveryCopyGoesAndThePointsStay) {
  s->templates.clear();
  s->Refresh();
  EXPECT_EQ(s->Instances().size(), 18u);
  EXPECT_EQ(s->GetTransform().ChildCount(), 0);
  EXPECT_TRUE(s->InstancesCache().empty());
  for (const auto& p : s->Instances()) EXPECT_FALSE(p.obj);
}

// The list is not empty, only its entry is, and that counts as no error: the forced refresh drops
// the old copies and creates none.
TEST_F(RefreshFixture, AnEmptyTemplateEntryStopsCreationForTheRestOfTheRefresh) {
  s->templates = {nullptr};
  s->Refresh(true);
  EXPECT_EQ(s->Instances().size(), 18u);
  EXPECT_TRUE(s->InstancesCache().empty());
  EXPECT_TRUE(tw.log.errors.empty());
}

TEST_F(RefreshFixture, APathWithoutPointsOrNoPathStopsBeforeAnythingIsCleared) {
  const std::vector<SceneObject*> before = Copies(*s);
  s->Path()->points.clear();
  s->Refresh(true);
  ASSERT_EQ(tw.log.errors.size(), 1u);
  EXPECT_EQ(tw.log.errors[0], "ObjectScatter::ObjectScatter on 'Scatter': its path has no points");
  EXPECT_EQ(Copies(*s), before);

  SceneObject* bare = world.CreateObject("Bare");
  auto* lonely = bare->AddComponent<ObjectScatter::ObjectScatter>();
  std::string error;
  // This form hands the reason back through error and returns false.
  EXPECT_FALSE(lonely->TryRefresh(false, error));
  EXPECT_EQ(error, "no ObjectScatter::ObjectScatterPath on the same object");
}

// Points are still computed; only the creation of copies depends on the editor flag, set here
// before the first refresh.
TEST_F(ScatterFixture, OutsideTheEditorARefreshCreatesNothing) {
  world.SetEditor(false);
  auto* s = MakeScatter(kRectangle);
  s->Refresh();
  EXPECT_EQ(s->Instances().size(), 18u);
  EXPECT_EQ(s->GetTransform().ChildCount(), 0);
  EXPECT_EQ(s->CreatedByLastRefresh(), 0);
}

TEST_F(RefreshFixture, WhileTheGameRunsReplacedCopiesGoAtTheEndOfTheFrame) {
  tw.Step();
  SceneObject* first = Copies(*s)[0];
  s->Refresh(true);
  // The pointer is valid only until the next step, which removes the queued object, so it has to
  // be read here.
  EXPECT_TRUE(first->IsAlive() && first->IsDestroyQueued());
  EXPECT_EQ(s->InstancesCache().size(), 18u) << "the cache holds only the new copies";
  tw.Step();
  EXPECT_EQ(s->GetTransform().ChildCount(), 18);
}

}  // namespace
}  // namespace ScatterTest
