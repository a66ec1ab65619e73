// The shipped pedestrian and car templates dress themselves from the world's generators (looks from the
// cosmetic one, a pedestrian's size from the gameplay one), so a seed repeats a crowd.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CityFixture.h"
#include "game/suction/Suckable.h"
#include "platform/render/HumanoidRenderer.h"
#include "platform/render/Material.h"

using namespace Platform;

namespace {

// Holds values, not pointers, because the world that Crowd builds ends with that call while its
// looks are compared afterwards. The defaulted equality takes in the scale too, without a
// tolerance, so a repeated crowd must match exactly.
struct Look {
  std::string shirt, skin;
  int hair;
  bool skirt, cap, backpack;
  float scale;
  bool operator==(const Look&) const = default;
};

// Each call makes its own world and seeds it before the first pedestrian is built, so no draws
// from an earlier call reach it. The pedestrians are built one after another in that world and
// draw on from the same generators, which is why they can differ though the template is the same.
std::vector<Look> Crowd(uint32_t seed, int count) {
  CityTest::CityWorld w;
  w.world.SeedRandom(seed);
  std::vector<Look> looks;
  for (int i = 0; i < count; ++i) {
    auto roots = w.Build(R"({"objects": [{"template": "Templates/City/Pedestrian"}]})");
    const auto* h = roots[0]->GetComponent<HumanoidRenderer>();
    looks.push_back({h->GetSharedMaterial(0)->Path(), h->GetSharedMaterial(1)->Path(), static_cast<int>(h->hair),
                     h->skirt, h->cap, h->backpack, roots[0]->GetTransform().LocalScale().x});
  }
  // The streamed errors[0] is evaluated only when the expectation fails, and then the list has an
  // element.
  EXPECT_TRUE(w.log.errors.empty()) << w.log.errors[0];
  return looks;
}

TEST(Appearance, PedestriansVaryInColoursStylesAndSizeAndASeedRepeatsTheCrowd) {
  const std::vector<Look> crowd = Crowd(7, 60);
  std::set<std::string> shirts, skins;
  std::set<int> hairs;
  int skirts = 0, caps = 0, backpacks = 0;
  float smallest = 10, largest = 0;
  for (const Look& l : crowd) {
    shirts.insert(l.shirt);
    skins.insert(l.skin);
    hairs.insert(l.hair);
    skirts += l.skirt, caps += l.cap, backpacks += l.backpack;
    smallest = std::min(smallest, l.scale), largest = std::max(largest, l.scale);
  }
  EXPECT_GE(shirts.size(), 6u);
  EXPECT_GE(skins.size(), 4u);
  EXPECT_EQ(hairs.size(), 4u);
  EXPECT_GT(skirts, 0);
  EXPECT_GT(caps, 0);
  EXPECT_GT(backpacks, 0);
  EXPECT_LT(skirts + caps + backpacks, 60) << "extras are chances, not the rule";
  EXPECT_GE(smallest, 0.88f);
  EXPECT_LE(largest, 1.08f);
  EXPECT_GT(largest - smallest, 0.1f);
  EXPECT_EQ(Crowd(7, 60), crowd);
  EXPECT_NE(Crowd(8, 60), crowd);
}

TEST(Appearance, ACarShowsOneBodyInOnePaintAndIsSwallowedAsThatBodyOnly) {
  CityTest::CityWorld w;
  std::set<std::string> bodies, paints;
  for (int i = 0; i < 40; ++i) {
    SceneObject* car = w.Build(R"({"objects": [{"template": "Templates/City/Car"}]})")[0];
    int active = 0;
    std::string body;
    // Wheels are children beside the bodies and are left out by name; otherwise an active wheel
    // would count as a body.
    for (Transform* c : car->GetTransform().Children())
      if (!c->GetSceneObject().Name().starts_with("Wheel") && c->GetSceneObject().ActiveSelf()) {
        ++active;
        body = c->GetSceneObject().Name();
      }
    ASSERT_EQ(active, 1);
    bodies.insert(body);
    // The painted part is a child of the body, named Cab on the pickup and Body elsewhere, so Find
    // is given "Pickup/Cab" there.
    Transform* shell = car->GetTransform().Find(body + (body == "Pickup" ? "/Cab" : "/Body"));
    ASSERT_NE(shell, nullptr);
    paints.insert(shell->GetSceneObject().GetComponent<MeshRenderer>()->GetSharedMaterial(0)->Path());
    // What the swallow deforms is what is drawn: nothing of the hidden bodies.
    car->GetComponent<Game::Suckable>()->BeginVertexSuction(&car->GetTransform(), nullptr);
    w.Step();
    // The wheels are not left out here: a renderer under an active wheel must have a block as
    // well, and one under an inactive child must have none.
    for (Transform* c : car->GetTransform().Children())
      for (Transform* part : c->Children()) {
        if (auto* r = part->GetSceneObject().GetComponent<MeshRenderer>()) {
          EXPECT_EQ(r->HasPropertyBlock(0), c->GetSceneObject().ActiveSelf()) << c->GetSceneObject().Name();
        }
      }
    w.world.DestroyImmediate(car);
  }
  EXPECT_EQ(bodies.size(), 5u);
  EXPECT_GE(paints.size(), 6u);
  // A car without its level's loop says so and stands still; nothing else may go wrong.
  for (const std::string& e : w.log.errors) EXPECT_NE(e.find("no way point"), std::string::npos) << e;
}

}  // namespace
