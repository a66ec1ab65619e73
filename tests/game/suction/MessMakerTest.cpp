/*
 * Tests clutter that appears around a mess maker while the player is inside its trigger. A shared
 * pool creates inactive copies of each template on its first step, hands them to makers on entry
 * and gets them back on exit, growing when none are free. The fixture builds a player, camera,
 * pool and two makers from JSON, and the tests call the trigger methods directly instead of moving
 * colliders. Each test steps once after Build so that the pool has set itself up before any maker
 * asks for copies.
 */
#include <cmath>
#include <set>

#include "SuctionFixture.h"
#include "game/suction/MessMaker.h"
#include "game/suction/MessMakerPoole.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/serialize/SceneReader.h"
#include "platform/serialize/Serialization.h"

using namespace Platform;

namespace {

class MessMakers : public SuctionTest::SuctionFixture {
 protected:
  // The templates are registered before any Build, because the pool's JSON refers to them by path.
  // The nested Bit lets a test see whether a copy's children get the layer too.
  MessMakers() {
    for (int kind = 0; kind < 2; ++kind) {
      const std::string path = "Test/Clutter" + std::to_string(kind);
      Json doc = SceneReader::Parse(R"({"objects": [{"name": "Litter", "children": [{"name": "Bit"}]}]})", path);
      tw.world.AddAsset(path, std::make_unique<JsonTemplate>(doc, path));
    }
  }

  /// The player, a camera, a pool with `poolFields` and two mess makers A (at 10, 2, 10) and B.
  void Build(const std::string& poolFields, int number = 3, int range = 0) {
    // The text begins with a comma and closes the object, so it can be appended straight after a
    // name and position. A and B share it and so have the same settings.
    const std::string maker = R"(, "components": [{"type": "Platform::BoxCollider", "isTrigger": true},
        {"type": "MessMaker", "messMakerPoole": {"object": "Pool", "component": "MessMakerPoole"}, "Number": )" +
                              std::to_string(number) + R"(, "Range": )" + std::to_string(range) + "}]}";
    // The pool's defaults, unless the case gives its own (a key may appear only once in an object).
    std::string defaults;
    if (poolFields.find("\"StartSize\"") == std::string::npos) defaults += R"("StartSize": 2, )";
    if (poolFields.find("\"PooledObjects\"") == std::string::npos)
      defaults += R"("PooledObjects": [{"template": "Test/Clutter0"}, {"template": "Test/Clutter1"}], )";
    auto roots = tw.Build(R"({"objects": [
      {"name": "Player", "position": [50, 0, 50], "components": [{"type": "Platform::SphereCollider"}],
       "children": [{"name": "Hand", "components": [{"type": "Platform::SphereCollider"}]}]},
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Platform::Camera"}]},
      {"name": "Pool", "components": [{"type": "MessMakerPoole", "Player": {"object": "Player"}, "DrawDistance": 40, )" +
                          defaults + poolFields + R"(}]},
      {"name": "A", "position": [10, 2, 10])" +
                          maker + R"(,
      {"name": "B", "position": [-10, 0, 0])" +
                          maker + "]}");
    // The indices follow the order of objects in the JSON above; reordering the scene means
    // changing them as well.
    player = roots[0]->GetComponent<Collider>();
    hand = roots[0]->GetTransform().GetChild(0)->GetSceneObject().GetComponent<Collider>();
    camera = roots[1]->GetComponent<Camera>();
    pool = roots[2]->GetComponent<MessMakerPoole>();
    a = roots[3]->GetComponent<MessMaker>();
    b = roots[4]->GetComponent<MessMaker>();
  }
  static std::string OneLayer() { return R"("MessMakerLayer": [12])"; }

  Collider *player = nullptr, *hand = nullptr;
  Camera* camera = nullptr;
  MessMakerPoole* pool = nullptr;
  MessMaker *a = nullptr, *b = nullptr;
};

TEST_F(MessMakers, ThePoolMakesItsCopiesUpFrontOnTheClutterLayerAndLimitsOnlyThatLayersDrawDistance) {
  Build(OneLayer());
  Step();
  EXPECT_EQ(pool->ClutterLayer(), 12);
  // A StartSize of 2 and two templates give two copies of each kind, hence four children in all.
  for (int kind = 0; kind < 2; ++kind) EXPECT_EQ(pool->CopyCount(kind), 2);
  ASSERT_EQ(pool->GetTransform().ChildCount(), 4);
  // The layer must reach the child as well as the copy's root, while both wait inactive.
  for (Transform* copy : pool->GetTransform().Children()) {
    EXPECT_FALSE(copy->GetSceneObject().ActiveSelf());
    EXPECT_EQ(copy->GetSceneObject().Layer(), 12);
    EXPECT_EQ(copy->GetChild(0)->GetSceneObject().Layer(), 12);
  }
  const auto d = camera->GetLayerCullDistances();
  for (int layer = 0; layer < 32; ++layer) EXPECT_FLOAT_EQ(d[static_cast<size_t>(layer)], layer == 12 ? 40.0f : 0.0f);
}

TEST_F(MessMakers, DistancesTheCameraAlreadyHadAreKept) {
  Build(OneLayer());
  std::array<float, 32> preset{};
  preset[3] = 7.0f;
  // Set before the first step, since that is when the pool adds its own distance. Layer 3 must
  // keep its 7 and layer 12 gain the 40.
  camera->SetLayerCullDistances(preset);
  Step();
  EXPECT_FLOAT_EQ(camera->GetLayerCullDistances()[3], 7.0f);
  EXPECT_FLOAT_EQ(camera->GetLayerCullDistances()[12], 40.0f);
}

TEST_F(MessMakers, WithRangeZeroAndNoFlagsEveryCopyLandsOnTheMakerUnturnedAndLeavingHidesThemAtTheOrigin) {
  Build(OneLayer());
  Step();
  a->OnTriggerEnter(*player);
  ASSERT_EQ(a->PlacedObjects().size(), 3u);
  for (const auto& copy : a->PlacedObjects()) {
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform().Position(), (Vector3{10, 2, 10}));
    EXPECT_EQ(copy->GetTransform().EulerAngles(), (Vector3{0, 0, 0}));
  }
  a->OnTriggerExit(*player);
  EXPECT_FALSE(a->IsPlayerInside());
  // The maker still lists its copies after the exit, which lets the test see them inactive and
  // moved to the origin.
  for (const auto& copy : a->PlacedObjects()) {
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform().Position(), (Vector3{0, 0, 0}));
  }
}

TEST_F(MessMakers, OnlyTheYFlagGivesARandomHeadingAndScaleStaysInItsBounds) {
  // Eight copies with a range of 3, so there are enough samples for the headings to differ.
  Build(
      OneLayer() + R"(, "RandomiseYRotation": true, "RandomiseScale": true, "MinimumScale": 0.5, "MaximumScale": 2.0)",
      8, 3);
  Step();
  a->OnTriggerEnter(*player);
  std::set<float> headings;
  for (const auto& copy : a->PlacedObjects()) {
    const Vector3 e = copy->GetTransform().EulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, std::round(e.y), 2e-3f);  // whole degrees
    headings.insert(std::round(e.y));
    const Vector3 s = copy->GetTransform().LocalScale();
    // Scaling is uniform: one random factor between 0.5 and 2 applies to all three axes.
    EXPECT_TRUE(s.x >= 0.5f && s.x <= 2.0f && s.y == s.x && s.z == s.x);
    const Vector3 p = copy->GetTransform().Position();
    // The range spreads copies along x and z within 3 of the maker at (10, 2, 10); y stays exactly
    // 2.
    EXPECT_TRUE(std::fabs(p.x - 10) <= 3 && std::fabs(p.z - 10) <= 3 && p.y == 2);
  }
  EXPECT_GT(headings.size(), 1u);
}

// The pool starts with one copy of a single kind. Each maker wants four, so eight are needed at
// once and the pool grows to 8. After both exits the same eight are free again, and the second
// round must not raise the count.
TEST_F(MessMakers, TwoMakersShareThePoolWhichGrowsWhenEveryCopyIsInUseAndReusesFreedOnes) {
  Build(OneLayer() + R"(, "StartSize": 1, "PooledObjects": [{"template": "Test/Clutter0"}])", 4);
  Step();
  a->OnTriggerEnter(*player);
  b->OnTriggerEnter(*player);
  // A set of pointers drops duplicates, so a size of 8 proves that the makers hold no copy in
  // common.
  std::set<SceneObject*> placed;
  for (MessMaker* m : {a, b})
    for (const auto& copy : m->PlacedObjects()) placed.insert(copy.Get());
  EXPECT_EQ(placed.size(), 8u);  // no copy handed out twice
  EXPECT_EQ(pool->CopyCount(0), 8);
  a->OnTriggerExit(*player);
  b->OnTriggerExit(*player);
  a->OnTriggerEnter(*player);
  b->OnTriggerEnter(*player);
  EXPECT_EQ(pool->CopyCount(0), 8);
}

// A running game's save holds the copies: the restored pool takes them back, kind by kind, instead of
// making a second set on the first mess.
TEST_F(MessMakers, ARestoredPoolTakesBackItsSavedCopies) {
  Build(OneLayer());
  Step();
  const std::string text = WriteSceneSnapshot(tw.world, tw.world.Roots());
  // Iterates over a copy of the list of roots, because destroying a root changes the world's own
  // list.
  for (SceneObject* root : std::vector<SceneObject*>(tw.world.Roots())) tw.world.DestroyImmediate(root);
  // The flag is on just while the saved scene is built, so the step afterwards runs as in normal
  // play.
  tw.world.SetRestoring(true);
  MessMakerPoole* restored = tw.Build(text)[2]->GetComponent<MessMakerPoole>();
  tw.world.SetRestoring(false);
  Step();
  EXPECT_EQ(restored->CopyCount(0), 2);
  EXPECT_EQ(restored->CopyCount(1), 2);
  // The saved children are two copies of kind 0 followed by two of kind 1, so the first free copy
  // of kind 1 is child 2. A child count still at 4 shows that no new copy was made.
  SceneObject* copy = restored->TakeFromPoole(1, {1, 2, 3});
  ASSERT_EQ(restored->GetTransform().ChildCount(), 4);
  EXPECT_EQ(copy, &restored->GetTransform().GetChild(2)->GetSceneObject());
}

TEST_F(MessMakers, OnlyTheColliderOnThePlayersOwnObjectCountsAndOnlyOncePerVisit) {
  Build(OneLayer());
  Step();
  // The hand has a collider on a child of the player, which must not count as the player entering.
  a->OnTriggerEnter(*hand);
  EXPECT_FALSE(a->IsPlayerInside());
  a->OnTriggerEnter(*player);
  // A repeated entry without an exit is ignored. Placing again would need six active copies, more
  // than the four the pool holds.
  a->OnTriggerEnter(*player);
  EXPECT_EQ(pool->CopyCount(0) + pool->CopyCount(1), 4);
  int active = 0;
  for (Transform* copy : pool->GetTransform().Children()) active += copy->GetSceneObject().ActiveSelf() ? 1 : 0;
  EXPECT_EQ(active, 3);
}

TEST_F(MessMakers, BadDataIsReportedNotACrash) {
  // Names two layers where one is required and leaves the list of templates empty, which gives two
  // separate errors: one on the first step and one when the player enters.
  Build(R"("MessMakerLayer": [3, 4], "PooledObjects": [])");
  Step();
  EXPECT_TRUE(tw.log.HasError("MessMakerLayer must name exactly one layer"));
  a->OnTriggerEnter(*player);
  EXPECT_TRUE(tw.log.HasError("its pool has no PooledObjects"));
  // With no templates there is no kind 0, so a caller has to be ready for null.
  EXPECT_EQ(pool->TakeFromPoole(0, {}), nullptr);
}

}  // namespace
