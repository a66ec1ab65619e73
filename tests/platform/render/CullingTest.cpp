/*
 * Checks which renderers a camera draws, what goes into the shadow pass, which camera counts as
 * the main one and how screen and world points convert. Each test fills a fresh RenderWorld with
 * unit boxes and asks either Cull, through the Visible helper, or BuildFrame for the result.
 * Settings are changed between queries without any step in between, so the queries must read the
 * current state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderFixture.h"

using namespace Platform;

namespace {

class CullingTest : public ::testing::Test {
 protected:
  // Culls afresh into a new list on each call, so a change made just before the call counts.
  bool Visible(Camera& cam, Renderer* r) {
    std::vector<Renderer*> out;
    w.render->Cull(cam, out);
    return std::find(out.begin(), out.end(), r) != out.end();
  }
  TestSupport::RenderWorld w;
};

TEST_F(CullingTest, LayerCullDistancesLimitOnlyTheirLayerAndZeroMeansTheFarPlane) {
  Camera* cam = w.MainCamera();
  cam->farClipPlane = 100;
  MeshRenderer* nearClutter = w.Box({0, 0, 10}, 8);
  MeshRenderer* farClutter = w.Box({0, 0, 30}, 8);
  MeshRenderer* farOther = w.Box({0, 0, 30}, 0);
  MeshRenderer* beyondFar = w.Box({0, 0, 120}, 0);
  std::array<float, 32> d{};
  // Layer 8 ends at 20 units, so its box at 10 shows and the one at 30 does not. The box at 30 on
  // layer 0 has distance 0 and is held to the far plane at 100, which the one at 120 is past.
  d[8] = 20;
  cam->SetLayerCullDistances(d);
  EXPECT_TRUE(Visible(*cam, nearClutter));
  EXPECT_FALSE(Visible(*cam, farClutter));
  EXPECT_TRUE(Visible(*cam, farOther));
  EXPECT_FALSE(Visible(*cam, beyondFar));
  EXPECT_EQ(cam->GetLayerCullDistances()[8], 20.0f);
  EXPECT_EQ(cam->GetLayerCullDistances()[0], 0.0f);
}

TEST_F(CullingTest, OnlyEnabledActiveRenderersInViewAndMaskAreDrawn) {
  Camera* cam = w.MainCamera();
  MeshRenderer* front = w.Box({0, 0, 10});
  MeshRenderer* behind = w.Box({0, 0, -10});
  // This box and the two after it stand exactly where the visible one does, so the view cannot be
  // what hides them.
  MeshRenderer* masked = w.Box({0, 0, 10}, 5);
  MeshRenderer* disabled = w.Box({0, 0, 10});
  MeshRenderer* inactive = w.Box({0, 0, 10});
  cam->cullingMask.value &= ~(1u << 5);
  disabled->SetEnabled(false);
  inactive->GetSceneObject().SetActive(false);
  EXPECT_TRUE(Visible(*cam, front));
  EXPECT_FALSE(Visible(*cam, behind));
  EXPECT_FALSE(Visible(*cam, masked));
  EXPECT_FALSE(Visible(*cam, disabled));
  EXPECT_FALSE(Visible(*cam, inactive));
  // Front, behind and masked: the count leaves out disabled and inactive renderers, but not those
  // a particular camera fails to see.
  EXPECT_EQ(w.render->RendererCount(), 3);

  // Turning back on lists it again; destroying removes it for good.
  disabled->SetEnabled(true);
  EXPECT_TRUE(Visible(*cam, disabled));
  w.world.DestroyImmediate(&front->GetSceneObject());
  // Enabling one made it 4 and destroying the front box brings it back to 3.
  EXPECT_EQ(w.render->RendererCount(), 3);
}

TEST_F(CullingTest, OnlyRenderersThatCastAndAreThickEnoughGoIntoTheShadowMap) {
  Camera* cam = w.MainCamera();
  struct Case {
    float height;
    bool castShadows, expected;
  } cases[] = {{1.0f, true, true}, {0.04f, true, false} /* a slab of ground */, {1.0f, false, false}};
  for (const Case& c : cases) {
    MeshRenderer* r = w.Box({0, 0, 10});
    r->GetTransform().SetLocalScale({2, c.height, 2});
    r->castShadows = c.castShadows;
  }
  FrameData frame;
  w.render->BuildFrame(*cam, frame);
  // All three boxes share mesh and material and so fall into one batch. Casting shadows or not
  // orders the instances inside it and does not split it.
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_EQ(frame.batches[0].count, 3u);
  EXPECT_EQ(frame.batches[0].shadowCount, 1u);
  // The caster comes first: the shadow pass draws the first shadowCount instances.
  const float* m = frame.instances[0].model;
  // The slab would show 0.04 here.
  EXPECT_FLOAT_EQ(m[5], 1.0f);  // its y scale
}

TEST_F(CullingTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
  EXPECT_EQ(Camera::Main(w.world), nullptr);
  SceneObject* other = w.world.CreateObject("Other");
  other->AddComponent<Camera>();
  Camera* cam = w.MainCamera();
  EXPECT_EQ(Camera::Main(w.world), cam);
  // The other enabled camera does not step in, because it lacks the tag.
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::Main(w.world), nullptr);
  cam->SetEnabled(true);
  cam->GetSceneObject().SetTag("Untagged");
  EXPECT_EQ(Camera::Main(w.world), nullptr);
  other->SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(w.world), other->GetComponent<Camera>());
}

TEST_F(CullingTest, ScreenPointsFollowTheWindowAndRoundTrip) {
  Camera* cam = w.MainCamera({0, 5, -10});
  cam->GetTransform().SetEulerAngles({20, 30, 0});
  w.render->SetScreenSize(800, 400);
  // Our x axis is to the right of a camera that looks along +z: no mirror image.
  Camera* straight = w.MainCamera();
  // The window's centre is (400, 200). A point at eye height stays on the middle row, and z
  // carries its depth in world units.
  const Vector3 right = straight->WorldToScreenPoint({1, 0, 5});
  EXPECT_GT(right.x, 400.0f);
  EXPECT_NEAR(right.y, 200.0f, 1e-3f);
  EXPECT_NEAR(right.z, 5.0f, 1e-4f);
  EXPECT_GT(straight->WorldToScreenPoint({0, 1, 5}).y, 200.0f);

  // The tilted, raised camera makes the round trip use rotation and position. It needs the depth
  // in s.z, since a pixel alone stands for a whole line of points.
  for (const Vector3& p : {Vector3{0, 0, 0}, Vector3{3, 1, 4}, Vector3{-6, 2, 12}}) {
    const Vector3 s = cam->WorldToScreenPoint(p);
    const Vector3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(Vector3::Distance(back, p), 0.0f, 1e-3f) << p.x << "," << p.y << "," << p.z;
  }
  Vector3 origin, dir;
  // The ray through the middle pixel must run along the camera's forward axis.
  cam->ScreenPointToRay({400, 200}, origin, dir);
  EXPECT_NEAR(Vector3::Dot(dir, cam->GetTransform().Forward()), 1.0f, 1e-4f);
  EXPECT_EQ(cam->PixelWidth(), 800.0f);
}

}  // namespace
