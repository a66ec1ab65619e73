// The framing camera: where it stands for a lens, a screen shape and a level's bounds, and how the
// following camera uses it as the vacuum grows and the level changes.
#include <gtest/gtest.h>

#include "game/cameras/CamerasModule.h"
#include "game/cameras/FollowingCamera.h"
#include "game/cameras/Framing.h"
#include "game/flow/FlowModule.h"
#include "game/flow/ReactiveValue.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// The common request: a camera pitched 56 degrees down that has to show at least 10 units across
// and 12 up at the focus. Tests change only the part they are about.
Game::FramingRequest Request(float aspect, Vector3 focus = {0, 0.9f, 0}) {
  Game::FramingRequest r;
  r.focus = focus;
  r.rotation = Quaternion::Euler(56, 0, 0);
  r.fieldOfViewDegrees = 55;
  r.aspect = aspect;
  r.viewWidth = 10;
  r.viewHeight = 12;
  r.screenY = 0.4f;
  return r;
}

// The side that needs the greater distance wins. In portrait, 12 units of height would show only
// 6.75 across, so the width of 10 sets the distance. In landscape, 12 units of height already show
// about 21 across, so the height does. The square shows 12 by 12, so height binds there as well.
TEST(Framing, TheFocusSitsAtItsScreenHeightAndTheTighterSideSetsTheDistance) {
  struct Case {
    const char* screen;
    float aspect;
    float wantedSpan;  // the side that binds: width on a tall screen, height on a wide one
    bool widthBinds;
  } cases[] = {{"portrait", 720.0f / 1280.0f, 10, true},
               {"landscape", 1280.0f / 720.0f, 12, false},
               {"square", 1.0f, 12, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    const Game::FramingRequest r = Request(c.aspect);
    const Vector3 at = Game::FramePosition(r);
    const Vector3 s = Game::FramedScreenPoint(r, at);
    EXPECT_NEAR(s.x, 0.5f, 1e-4f);
    EXPECT_NEAR(s.y, 0.4f, 1e-4f);
    // Half of the 55 degree field of view, which is measured vertically. At depth z the view is 2
    // * z * tan(27.5°) high and aspect times that wide, so portrait needs a depth of about 17.1 to
    // span 10 units and landscape about 11.5 to span 12.
    const float tanY = std::tan(27.5f * Mathf::Deg2Rad);
    const float span = c.widthBinds ? 2 * s.z * tanY * c.aspect : 2 * s.z * tanY;
    EXPECT_NEAR(span, c.wantedSpan, 1e-3f);
  }
  // Zooming out by a factor moves the camera back along the same ray by that factor.
  Game::FramingRequest r = Request(16.0f / 9.0f);
  const Vector3 near = Game::FramePosition(r);
  r.zoom = 1.5f;
  const Vector3 far = Game::FramePosition(r);
  EXPECT_NEAR((far - r.focus).Magnitude(), 1.5f * (near - r.focus).Magnitude(), 1e-3f);
}

TEST(Framing, TheGroundInViewStaysInsideTheLevelWhileTheFocusStaysOnScreen) {
  // A 60 × 50 level; a margin of 1 may show.
  for (float aspect : {720.0f / 1280.0f, 1280.0f / 720.0f})
    for (Vector3 focus : {Vector3{0, 0.9f, 0}, Vector3{-29, 0.9f, -24}, Vector3{29, 0.9f, 24}, Vector3{29, 0.9f, -24},
                          Vector3{-10, 0.9f, 24}}) {
      SCOPED_TRACE(testing::Message() << "aspect " << aspect << ", focus " << focus.x << ", " << focus.z);
      Game::FramingRequest r = Request(aspect, focus);
      r.hasBounds = true;
      // Bounds lie on the ground plane: the vector's x is the world's x, and its y is the world's
      // z.
      r.boundsMin = {-30, -25};
      r.boundsMax = {30, 25};
      r.margin = 1;
      const Vector3 at = Game::FramePosition(r);
      const Vector3 s = Game::FramedScreenPoint(r, at);
      // In safeX and safeY, x is the lower end and y the upper end, as fractions of the screen.
      // Keeping the focus between them comes before keeping the ground inside the level.
      EXPECT_GE(s.x, r.safeX.x - 1e-3f);
      EXPECT_LE(s.x, r.safeX.y + 1e-3f);
      EXPECT_GE(s.y, r.safeY.x - 1e-3f);
      EXPECT_LE(s.y, r.safeY.y + 1e-3f);
      Vector2 lo, hi;
      Game::GroundFootprint(r, at, lo, hi);
      // Each side is either inside the bounds or held where the focus reaches the safe margin.
      const bool heldX = std::fabs(s.x - r.safeX.x) < 1e-3f || std::fabs(s.x - r.safeX.y) < 1e-3f;
      const bool heldZ = std::fabs(s.y - r.safeY.x) < 1e-3f || std::fabs(s.y - r.safeY.y) < 1e-3f;
      // With the focus in the middle there is room on each side, so neither limit may be reached.
      // Without this line, a focus wrongly held at a limit would skip the bounds checks below.
      EXPECT_FALSE(focus.x == 0 && focus.z == 0 && (heldX || heldZ));
      if (!heldX) {
        // The level's edge at -30 less the margin of 1. The same sum gives 26 for the edges at 25
        // in z.
        EXPECT_GE(lo.x, -31 - 1e-2f);
        EXPECT_LE(hi.x, 31 + 1e-2f);
      }
      if (!heldZ) {
        EXPECT_GE(lo.y, -26 - 1e-2f);
        EXPECT_LE(hi.y, 26 + 1e-2f);
      }
      if (focus.x == 0) {
        EXPECT_NEAR(s.x, 0.5f, 1e-3f) << "in the middle nothing moves";
      }
    }
}

// The following camera with framing on, in a world with a renderer (for the lens) and physics (walls).
class Framed : public ::testing::Test {
 protected:
  // Registers the flow types before Build, which loads the power value as one of them.
  Framed() { Game::RegisterFlow(tw.world, tw.types); }
  // Builds the scene with the given tag for the walls that bound the view. The modules are
  // registered first because the scene text names their component types. The test and the camera
  // refer to the same power asset, so SetValue on it reaches the camera. One wall with the same
  // tag stands outside Level, far from the player.
  void Build(const char* boundsTag) {
    RegisterRender(tw.world, tw.types);
    RegisterPhysics(tw.world, tw.types);
    Game::RegisterCameras(tw.world, tw.types);
    power = tw.Res().Load<Game::IntValue>("Assets/Suction/SuckingPower");
    // A portrait screen, the same 720 by 1280 that the bounds test uses for its own request.
    tw.world.Get<RenderSystem>()->SetScreenSize(720, 1280);
    tw.Build(std::string(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 20, -40], "rotation": [56, 0, 0], "components": [
        {"type": "Platform::Camera", "fieldOfView": 55},
        {"type": "Game::FollowingCamera", "smoothTime": 0.1, "framing": true, "viewWidth": 10, "viewHeight": 12,
         "zoomByPower": [1, 2], "power": {"asset": "Assets/Suction/SuckingPower"}, "zoomTime": 0.2,
         "boundsTag": ")" +
                         std::string(boundsTag) + R"(", "boundsMargin": 1, "seeThroughRadius": 2}]},
      {"name": "Level", "children": [
        {"name": "North", "tag": "Wall", "position": [0, 0, 20], "components": [{"type": "Platform::BoxCollider", "size": [40, 2, 1]}]},
        {"name": "South", "tag": "Wall", "position": [0, 0, -20], "components": [{"type": "Platform::BoxCollider", "size": [40, 2, 1]}]},
        {"name": "Player", "position": [0, 0, 0]}]},
      {"name": "Elsewhere", "tag": "Wall", "position": [0, 0, 500], "components": [{"type": "Platform::BoxCollider", "size": [1, 1, 1]}]}
    ]})"));
    camera = tw.world.Find("Camera");
    follow = camera->GetComponent<Game::FollowingCamera>();
    player = tw.world.Find("Player");
  }
  // Measured to the player's position, while the camera frames a point 0.9 above it. Doubling the
  // zoom therefore doubles this distance only roughly, which is why the test below allows 5
  // percent.
  float Distance() { return (camera->GetTransform().Position() - player->GetTransform().Position()).Magnitude(); }

  TestSupport::TestWorld tw;
  Game::IntValue* power = nullptr;
  SceneObject* camera = nullptr;
  SceneObject* player = nullptr;
  Game::FollowingCamera* follow = nullptr;
};

TEST_F(Framed, ANewTargetIsCutToAndTheZoomEasesWithThePower) {
  Build("");
  power->SetValue(1);
  follow->SetTarget(player);
  tw.Step();
  const float d1 = Distance();
  const Vector3 s = Camera::Main(tw.world)->WorldToScreenPoint(player->GetTransform().Position() + Vector3{0, 0.9f, 0});
  EXPECT_NEAR(s.y / 1280.0f, 0.4f, 1e-3f) << "cut, not glided";
  // zoomByPower is [1, 2], so power 1 gives the plain distance and power 2 twice that.
  power->SetValue(2);
  tw.Step();
  EXPECT_GT(Distance(), d1);
  EXPECT_LT(Distance(), 1.9f * d1) << "eased, not jumped";
  // Two seconds, ten times the zoomTime of 0.2, so the easing has settled.
  tw.Step(120);
  EXPECT_NEAR(Distance(), 2 * d1, 0.05f * d1);
  // The see-through point follows the target.
  const RenderSettings& rs = tw.world.Get<RenderSystem>()->Settings();
  EXPECT_EQ(rs.seeThroughRadius, 2.0f);
  EXPECT_NEAR((rs.seeThroughCentre - Vector3{0, 0.9f, 0}).Magnitude(), 0, 1e-4f);
}

TEST_F(Framed, TheLevelsOwnWallsBoundTheView) {
  Build("Wall");
  power->SetValue(1);
  player->GetTransform().SetPosition({0, 0, -18});  // near the south wall
  follow->SetTarget(player);
  tw.Step(2);
  // Supplies the lens and screen shape for working out the ground in view. Rotation and position
  // come from the real camera, so the footprint is that of the view it actually took.
  Game::FramingRequest r = Request(720.0f / 1280.0f);
  r.rotation = camera->GetTransform().Rotation();
  Vector2 lo, hi;
  Game::GroundFootprint(r, camera->GetTransform().Position(), lo, hi);
  // The south wall is centred at z -20 and 1 thick, so its far side is at -20.5, and the margin of
  // 1 allows the view down to -21.5.
  EXPECT_GE(lo.y, -21.5f - 1e-2f) << "the south wall (its far side at -20.5) and the margin bound the view";
  const Vector3 at =
      Camera::Main(tw.world)->WorldToScreenPoint(player->GetTransform().Position() + Vector3{0, 0.9f, 0});
  EXPECT_LT(at.y / 1280.0f, 0.39f) << "the view moved up from the usual framing to keep the ground inside";
  // The shift away from the south wall mustn't push the view past the north one, whose far side is
  // at 20.5.
  EXPECT_LT(hi.y, 20.5f);
}

}  // namespace
