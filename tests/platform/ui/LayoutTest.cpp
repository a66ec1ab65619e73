/*
 * Checks where rectangles end up on screen, in pixels with y up from the bottom left. Most tests
 * place a rectangle by its anchors, pivot, position and size delta and compare its ScreenRect with
 * figures worked out by hand. The screen size comes from the test sink, so assigning sink.size
 * acts as a window resize. Components that rewrite the layout, the vertical stack and the safe
 * area fit, do their work during a frame, so those tests step the world before they look.
 */
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/TestOverlaySink.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestHelpers.h"
#include "platform/ui/VerticalStack.h"
#include "support/TestWorld.h"

using namespace Platform;
using TestSupport::RectDesc;

namespace {

class UiLayout : public ::testing::Test {
 protected:
  UiLayout() : sink(TestSupport::TestOverlaySink::Install(tw.world)) { RegisterUi(tw.world, tw.types); }
  TestSupport::TestWorld tw;
  TestSupport::TestOverlaySink& sink;
};

void ExpectRect(const Rect2D& r, float x0, float y0, float x1, float y1) {
  EXPECT_NEAR(r.XMin(), x0, 1e-3f);
  EXPECT_NEAR(r.YMin(), y0, 1e-3f);
  EXPECT_NEAR(r.XMax(), x1, 1e-3f);
  EXPECT_NEAR(r.YMax(), y1, 1e-3f);
}

// One placement to check, with the expected edges in the order left, bottom, right, top.
struct LayoutCase {
  const char* what;
  RectDesc desc;
  float x0, y0, x1, y1;  // expected pixels on an 800 x 600 screen
};

// The size is the span between the anchors plus the size delta, and the pivot is placed at its
// share of that span plus the position. For the last case the width is 800 - 16 = 784, centred to
// 8..792; the top is 600 - 8 = 592 and the bottom 50 lower at 542.
TEST_F(UiLayout, AnchorsPivotPositionAndSizeDeltaPlaceTheRectangleOnScreen) {
  const LayoutCase cases[] = {
      {"fixed size at the centre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}, 350, 275, 450, 325},
      {"stretched over the screen", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, 0, 0, 800, 600},
      {"stretched with a margin", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}}, 10, 20, 790, 580},
      {"anchored bottom-left, pivot bottom-left", {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {40, 30}}, 5, 5, 45, 35},
      {"anchored top-right, pivot top-right", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 30}}, 750, 560, 790, 590},
      {"pivot moves the rectangle, not the anchor",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100}},
       400,
       200,
       500,
       300},
      {"full-screen placeholder anchors", {{0.1f, 0.1f}, {0.9f, 0.9f}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, 80, 60, 720, 540},
      {"banner along the bottom", {{0, 0}, {1, 0.1f}, {0.5f, 0}, {0, 0}, {0, 0}}, 0, 0, 800, 60},
      {"stretched in x only, fixed height at the top",
       {{0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-16, 50}},
       8,
       542,
       792,
       592},
  };
  SceneObject* canvas = TestSupport::MakeCanvas(tw.world);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* rt = TestSupport::MakeRect(tw.world, canvas, c.desc);
    // No frame is stepped: ScreenRect gives the right answer as soon as the rectangle is set up.
    ExpectRect(rt->ScreenRect(), c.x0, c.y0, c.x1, c.y1);
  }
}

TEST_F(UiLayout, OffsetsAreTheCornersRelativeToTheAnchors) {
  SceneObject* canvas = TestSupport::MakeCanvas(tw.world);
  // The off-centre pivot makes sure that the offsets do not depend on where the pivot lies.
  RectTransform* rt = TestSupport::MakeRect(tw.world, canvas, {{0, 0}, {1, 1}, {0.25f, 0.75f}, {0, 0}, {0, 0}});
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  ExpectRect(rt->ScreenRect(), 10, 20, 770, 560);
  EXPECT_EQ(rt->GetOffsetMin(), (Vector2{10, 20}));
  EXPECT_EQ(rt->GetOffsetMax(), (Vector2{-30, -40}));
  // The size delta is the upper offset minus the lower one: -30 - 10 = -40 and -40 - 20 = -60.
  EXPECT_EQ(rt->GetSizeDelta(), (Vector2{-40, -60}));
}

TEST_F(UiLayout, ChildrenAreLaidOutInTheirParentAndScaledAboutItsPivot) {
  SceneObject* canvas = TestSupport::MakeCanvas(tw.world);
  RectTransform* panel =
      TestSupport::MakeRect(tw.world, canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
  RectTransform* child =
      TestSupport::MakeRect(tw.world, &panel->GetSceneObject(), {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  ExpectRect(child->ScreenRect(), 300, 250, 400, 350);
  // A panel scaled to half (as a pop-in tween does) shrinks about its pivot, children with it.
  panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  ExpectRect(panel->ScreenRect(), 350, 275, 450, 325);
  // The pivot is at (400, 300), so the child's left edge moves from 300 to 350 while its right
  // edge, level with the pivot, stays at 400.
  ExpectRect(child->ScreenRect(), 350, 275, 400, 325);
}

TEST_F(UiLayout, LayoutFollowsTheScreenWhenTheWindowIsResized) {
  SceneObject* canvas = TestSupport::MakeCanvas(tw.world);
  RectTransform* rt = TestSupport::MakeRect(tw.world, canvas, {{0, 0}, {1, 0.1f}, {0.5f, 0}, {0, 0}, {0, 0}});
  rt->GetSceneObject().AddComponent<Image>();
  tw.Step();
  ASSERT_EQ(sink.Quads().size(), 1u);
  EXPECT_FLOAT_EQ(sink.Quads()[0].x1, 800.0f);
  // The next frame lays out anew: the banner is 400 wide and a tenth of 900 high.
  sink.size = {400, 900};
  tw.Step();
  ASSERT_EQ(sink.Quads().size(), 1u);
  const OverlayQuad& q = sink.Quads()[0];
  EXPECT_FLOAT_EQ(q.x1, 400.0f);
  EXPECT_FLOAT_EQ(q.y1, 90.0f);
}

// A match of 0 goes by the width alone and 1 by the height alone; values between blend the two
// ratios.
struct ScalerCase {
  const char* what;
  Vector2 screen;
  float match;
  float expectedFactor;
};

// Blending in log space is a geometric mean: sqrt(1920/1080 x 1080/1920) = 1, where a plain
// average would give about 1.17.
TEST_F(UiLayout, CanvasScalerComparesTheScreenWithTheReferenceResolution) {
  const ScalerCase cases[] = {
      {"phone at the reference size", {1080, 1920}, 0.0f, 1.0f},
      {"phone at twice the reference", {2160, 3840}, 0.5f, 2.0f},
      {"desktop, width decides", {1920, 1080}, 0.0f, 1920.0f / 1080.0f},
      {"desktop, height decides", {1920, 1080}, 1.0f, 1080.0f / 1920.0f},
      {"desktop, blended in log space", {1920, 1080}, 0.5f, 1.0f},
  };
  SceneObject* canvas = TestSupport::MakeCanvas(tw.world);
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->SetReferenceResolution({1080, 1920});
  RectTransform* rt = TestSupport::MakeRect(tw.world, canvas, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {100, 100}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scaler->SetMatchWidthOrHeight(c.match);
    sink.size = c.screen;
    EXPECT_NEAR(scaler->ScaleFactorFor(c.screen), c.expectedFactor, 1e-4f);
    const Rect2D r = rt->ScreenRect();
    EXPECT_NEAR(r.width, 100.0f * c.expectedFactor, 1e-2f);
    // Anchored to the middle of the bottom edge, the rectangle stays centred at each scale.
    EXPECT_NEAR(r.Center().x, c.screen.x * 0.5f, 1e-2f);
  }
}

// A dialog whose rows stack from the top: a row switched off closes up, and the dialog shrinks with it.
TEST_F(UiLayout, AStackClosesUpOverARowSwitchedOff) {
  SceneObject* canvas = TestSupport::MakeCanvas(tw.world);
  RectTransform* box =
      TestSupport::MakeRect(tw.world, canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 999}});
  auto* stack = box->GetSceneObject().AddComponent<VerticalStack>();
  stack->SetSpacing(10);
  // The first value is the space above the first row and the second the space below the last one:
  // 410 - 20 = 390 is the top of the first row, 190 + 30 = 220 the bottom of the last.
  stack->SetPadding(20, 30);
  RectTransform* back =
      TestSupport::MakeRect(tw.world, &box->GetSceneObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  // The y position of 77 is overwritten by the stack, as is the 5 of the last row below; x
  // positions are kept, so that row stays 30 to the right of the centre.
  RectTransform* a = TestSupport::MakeRect(tw.world, &box->GetSceneObject(),
                                           {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 77}, {100, 40}});
  RectTransform* b =
      TestSupport::MakeRect(tw.world, &box->GetSceneObject(), {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-20, 60}});
  RectTransform* c = TestSupport::MakeRect(tw.world, &box->GetSceneObject(),
                                           {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {30, 5}, {100, 50}});
  tw.Step();
  // 20 + 40 + 10 + 60 + 10 + 50 + 30 = 220 tall, centred on the 600-high screen: 190 to 410.
  ExpectRect(box->ScreenRect(), 300, 190, 500, 410);
  ExpectRect(back->ScreenRect(), 300, 190, 500, 410);  // stretched over the height: not a row
  ExpectRect(a->ScreenRect(), 350, 350, 450, 390);     // each row keeps its width and pivot
  ExpectRect(b->ScreenRect(), 310, 280, 490, 340);
  ExpectRect(c->ScreenRect(), 380, 220, 480, 270);
  b->GetSceneObject().SetActive(false);
  tw.Step();
  // The row's 60 and one gap of 10 go, leaving 150, centred at 225 to 375. The remaining rows
  // close up with a single gap between them.
  ExpectRect(box->ScreenRect(), 300, 225, 500, 375);
  ExpectRect(a->ScreenRect(), 350, 315, 450, 355);
  ExpectRect(c->ScreenRect(), 380, 255, 480, 305);
}

// The scale is the one the fit should put on the dialog, and the expected rectangle is x, y, width
// and height in pixels.
struct FitCase {
  const char* what;
  Vector2 screen;
  UiSystem::Insets insets;
  Vector2 size;  // the dialog's, in canvas units (the canvas has half a pixel a unit)
  float scale;
  Rect2D expected;
};

// A dialog stays whole inside the safe area with its margin (10 units: 5 pixels) round it.
TEST_F(UiLayout, AFitDialogShrinksAndMovesIntoTheSafeArea) {
  // In the second case 600 - 2 x 5 = 590 pixels are free, or 1180 units, and 1180 / 2360 = 0.5. In
  // the last, the insets take 100 at the top and 20 at the bottom, leaving 25 to 495: 470 pixels
  // or 940 units for 1000, hence 0.94.
  const FitCase cases[] = {
      {"fits as it is", {800, 600}, {}, {400, 600}, 1.0f, {300, 150, 200, 300}},
      {"too tall for a landscape screen", {800, 600}, {}, {400, 2360}, 0.5f, {350, 5, 100, 590}},
      {"too wide for a portrait screen", {400, 900}, {}, {3120, 200}, 0.25f, {5, 437.5f, 390, 25}},
      {"moved off a notch and a home bar", {800, 600}, {0, 100, 0, 20}, {400, 1000}, 0.94f, {306, 25, 188, 470}},
  };
  SceneObject* canvas = TestSupport::MakeCanvas(tw.world);
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  // A constant factor keeps half a pixel a unit on each screen size, so only the fit changes the
  // dialog's scale.
  scaler->SetUiScaleMode(CanvasScaleMode::ConstantPixelSize);
  scaler->SetScaleFactor(0.5f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sink.size = c.screen;
    // Set for each case, with zeros too, so that the insets of one case do not carry over to the
    // next.
    tw.world.Get<UiSystem>()->SetSafeInsets(c.insets);
    RectTransform* box =
        TestSupport::MakeRect(tw.world, canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, c.size});
    box->GetSceneObject().AddComponent<SafeAreaFit>()->SetMargin(10);
    tw.Step();
    EXPECT_NEAR(box->GetTransform().LocalScale().x, c.scale, 1e-4f);
    const Rect2D r = box->ScreenRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-2f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-2f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-2f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-2f);
    // Each case builds its own dialog, so this one has to go before the next is fitted.
    tw.world.DestroyImmediate(&box->GetSceneObject());
  }
}

TEST_F(UiLayout, ElementsOutsideACanvasHaveNoScreenRectangle) {
  SceneObject* loose = tw.world.CreateObject("Loose");
  auto* rt = loose->AddComponent<RectTransform>();
  // Without a canvas above it there is nothing to lay out against, and the result is a default
  // rectangle.
  EXPECT_EQ(rt->ScreenRect(), Rect2D{});
}

}  // namespace
