// What stands between the camera and the character fades out of the way, and the character is batched
// apart so the backend can show it through what still hides it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RenderFixture.h"

using namespace Platform;

namespace {

class CutAwayTest : public ::testing::Test {
 protected:
  CutAwayTest() {
    cam = w.MainCamera({0, 2, 0});
    wall = w.NewMaterial({1, 1, 1, 1});
    wall->seeThrough = true;
    wall->surface = Material::Surface::Facade;
    RenderSettings& s = w.render->Settings();
    s.seeThroughCentre = {0, 1, 10};
    s.seeThroughRadius = 1.5f;
  }
  MeshRenderer* Wall(const Vector3& at) {
    MeshRenderer* r = w.Box(at);
    r->materials = {wall};
    return r;
  }
  // The instance drawn for r this frame.
  const InstanceData* Find(const FrameData& frame, const MeshRenderer* r) {
    const Vector3 p = r->GetTransform().Position();
    for (const InstanceData& d : frame.instances)
      if (d.model[12] == p.x && d.model[13] == p.y && d.model[14] == p.z) return &d;
    return nullptr;
  }

  TestSupport::RenderWorld w;
  Camera* cam = nullptr;
  Material* wall = nullptr;
  FrameData frame;
};

TEST_F(CutAwayTest, AWallInTheWayFadesOutOverAMomentAndBackOnceItIsNot) {
  MeshRenderer* between = Wall({0, 1, 5});
  MeshRenderer* beside = Wall({3, 1, 5});
  MeshRenderer* behind = Wall({0, 1, 14});
  MeshRenderer* prop = w.Box({0, 1, 6});  // not see-through and too small to hide anyone

  const float expected[] = {1 / 3.0f, 2 / 3.0f, 1.0f, 1.0f};
  for (float cut : expected) {
    w.render->BuildFrame(*cam, frame, 0.1f);
    ASSERT_TRUE(Find(frame, between) && Find(frame, beside) && Find(frame, behind) && Find(frame, prop));
    EXPECT_NEAR(Find(frame, between)->extra[1], cut, 1e-5f);
    EXPECT_EQ(Find(frame, beside)->extra[1], 0.0f);
    EXPECT_EQ(Find(frame, behind)->extra[1], 0.0f);
    EXPECT_EQ(Find(frame, prop)->extra[1], 0.0f);
  }
  EXPECT_EQ(Find(frame, between)->extra[2], static_cast<float>(Material::Surface::Facade)) << "the surface's detail";
  EXPECT_EQ(Find(frame, prop)->extra[2], 0.0f);

  w.render->Settings().seeThroughCentre = {6, 1, 10};  // the character stepped aside, behind the other wall
  w.render->BuildFrame(*cam, frame, 0.2f);
  EXPECT_NEAR(Find(frame, between)->extra[1], 1 / 3.0f, 1e-5f);
  EXPECT_NEAR(Find(frame, beside)->extra[1], 2 / 3.0f, 1e-5f);
  w.render->Settings().seeThroughRadius = 0.0f;  // no character: nothing is cut, at once without a frame time
  w.render->BuildFrame(*cam, frame);
  EXPECT_EQ(Find(frame, between)->extra[1], 0.0f);
  EXPECT_EQ(Find(frame, beside)->extra[1], 0.0f);
}

TEST_F(CutAwayTest, TheSilhouettesObjectIsBatchedLastAndNeverCut) {
  MeshRenderer* between = Wall({0, 1, 5});
  MeshRenderer* body = Wall({0, 1, 10});
  MeshRenderer* held = Wall({0.5f, 1, 9.5f});  // under the character, of the same mesh and material
  held->GetTransform().SetParent(&body->GetTransform(), true);
  w.render->Settings().silhouette = &body->GetTransform();
  w.render->Settings().seeThroughCentre = {0, 1, 12};  // so that its own parts would be in the way

  w.render->BuildFrame(*cam, frame);
  ASSERT_EQ(frame.batches.size(), 2u) << "the same mesh and material, split by the silhouette";
  ASSERT_EQ(frame.firstSilhouetteBatch, 1u);
  EXPECT_FALSE(frame.batches[0].silhouette);
  EXPECT_TRUE(frame.batches[1].silhouette);
  EXPECT_EQ(frame.batches[1].count, 2u);
  EXPECT_EQ(frame.batches[0].count, 1u);
  EXPECT_EQ(Find(frame, between)->extra[1], 1.0f);
  EXPECT_EQ(Find(frame, body)->extra[1], 0.0f);
  EXPECT_EQ(Find(frame, held)->extra[1], 0.0f);

  w.render->Settings().silhouette = nullptr;
  w.render->BuildFrame(*cam, frame);
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_EQ(frame.firstSilhouetteBatch, 1u) << "no silhouette batches after the last";
}

// Who is the character's is kept between frames, so it must follow the hierarchy: a limb taken off takes
// its hand along, a prop picked up joins, and a character that ends, or another set in its place, counts.
TEST_F(CutAwayTest, TheSilhouetteFollowsTheHierarchyAsItChanges) {
  MeshRenderer* body = w.Box({0, 1, 10});
  MeshRenderer* arm = w.Box({1, 1, 10});
  MeshRenderer* hand = w.Box({2, 1, 10});
  MeshRenderer* prop = w.Box({3, 1, 10});
  hand->GetTransform().SetParent(&arm->GetTransform());
  arm->GetTransform().SetParent(&body->GetTransform());
  w.render->Settings().silhouette = &body->GetTransform();
  // The x of every renderer drawn as the silhouette's, in order.
  auto silhouette = [&] {
    w.render->BuildFrame(*cam, frame);
    std::vector<float> xs;
    for (size_t b = frame.firstSilhouetteBatch; b < frame.batches.size(); ++b)
      for (uint32_t i = 0; i < frame.batches[b].count; ++i)
        xs.push_back(frame.instances[frame.batches[b].first + i].model[12]);
    std::sort(xs.begin(), xs.end());
    return xs;
  };
  using Xs = std::vector<float>;
  EXPECT_EQ(silhouette(), (Xs{0, 1, 2}));
  arm->GetTransform().SetParent(nullptr);
  EXPECT_EQ(silhouette(), (Xs{0})) << "the hand went with the arm";
  prop->GetTransform().SetParent(&body->GetTransform());
  EXPECT_EQ(silhouette(), (Xs{0, 3}));

  w.world.DestroyImmediate(&body->GetSceneObject());
  EXPECT_EQ(silhouette(), Xs{}) << "the character ended, and the prop with it";
  MeshRenderer* next = w.Box({4, 1, 10});
  w.render->Settings().silhouette = &next->GetTransform();
  EXPECT_EQ(silhouette(), (Xs{4})) << "a new character";
  w.render->Settings().silhouette = &arm->GetTransform();
  EXPECT_EQ(silhouette(), (Xs{1, 2})) << "another object, its hand with it";
}

}  // namespace
