/*
 * Checks which quads the UI hands to the overlay for a frame, without a real renderer. A test sink
 * installed in the world records the quads and the textures created; tests build images, step a
 * frame and then read the sink. Quads come in drawing order, which is why the tests can pick them
 * by index. Two tests build from scene data instead, one to draw and one to fail with a useful
 * message.
 */
#include <gtest/gtest.h>

#include "platform/serialize/LoadError.h"
#include "platform/ui/Image.h"
#include "platform/ui/TestOverlaySink.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTestHelpers.h"
#include "support/LoadErrors.h"
#include "support/TestWorld.h"

using namespace Platform;
using TestSupport::RectDesc;

namespace {

class UiDrawing : public ::testing::Test {
 protected:
  // The sink is installed into tw.world, so tw has to stay declared before sink: members are
  // initialised in declaration order.
  UiDrawing() : sink(TestSupport::TestOverlaySink::Install(tw.world)) { RegisterUi(tw.world, tw.types); }
  Image* MakeImage(SceneObject* parent, Color c, const RectDesc& s = {}) {
    auto* img = TestSupport::MakeRect(tw.world, parent, s)->GetSceneObject().AddComponent<Image>();
    img->SetColor(c);
    return img;
  }
  TestSupport::TestWorld tw;
  TestSupport::TestOverlaySink& sink;
};

// A group also dims the image on its own object. The panel gets 0.8 x 0.5 = 0.4, and the inner
// image 1 x 0.5 x 0.5 = 0.25 from both groups; the colour channels stay as they were.
TEST_F(UiDrawing, PanelGroupAlphaMultipliesTheOpacityOfEverythingUnderIt) {
  SceneObject* canvas = TestSupport::MakeCanvas(tw.world);
  Image* panel = MakeImage(canvas, {1, 0, 0, 0.8f});
  auto* outer = panel->GetSceneObject().AddComponent<CanvasGroup>();
  Image* inner = MakeImage(&panel->GetSceneObject(), {0, 1, 0, 1});
  inner->GetSceneObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  outer->SetAlpha(0.5f);
  tw.Step();
  ASSERT_EQ(sink.Quads().size(), 2u);
  EXPECT_FLOAT_EQ(sink.Quads()[0].color.a, 0.4f);  // parents draw before children
  EXPECT_FLOAT_EQ(sink.Quads()[1].color.a, 0.25f);
  EXPECT_FLOAT_EQ(sink.Quads()[1].color.g, 1.0f);
}

TEST_F(UiDrawing, DisabledImagesInactiveObjectsAndTransparentImagesDrawNothing) {
  SceneObject* canvas = TestSupport::MakeCanvas(tw.world);
  Image* disabled = MakeImage(canvas, Color::White());
  Image* hiddenParent = MakeImage(canvas, Color::White());
  // This child is active itself and must vanish only because its parent is switched off.
  MakeImage(&hiddenParent->GetSceneObject(), Color::White());
  Image* faded = MakeImage(canvas, Color::White());
  disabled->SetEnabled(false);
  hiddenParent->GetSceneObject().SetActive(false);
  faded->SetOpacity(0.0f);
  tw.Step();
  EXPECT_TRUE(sink.Quads().empty());
  // The same image draws again once its opacity is above zero, so skipping it was not a lasting
  // state.
  faded->SetOpacity(0.75f);
  EXPECT_FLOAT_EQ(faded->GetOpacity(), 0.75f);
  tw.Step();
  ASSERT_EQ(sink.Quads().size(), 1u);
  EXPECT_FLOAT_EQ(sink.Quads()[0].color.a, 0.75f);
}

TEST_F(UiDrawing, RoundedImagesDrawTheirPartsFromOneDiscWhoseMiddleFillsSquareImagesToo) {
  SceneObject* canvas = TestSupport::MakeCanvas(tw.world);
  Image* square = MakeImage(canvas, Color::White(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}});
  Image* round = MakeImage(canvas, Color::White(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}});
  round->SetCornerRadius(50);  // more than half the height: clamped to 20
  tw.Step();
  // Columns are 20, 60 and 20 wide and rows 20, 0 and 20 high. Dropping the empty row leaves 6
  // parts, after the one quad of the square image.
  ASSERT_EQ(sink.Quads().size(), 1u + 6u) << "the corners meet: the middle row of the nine parts is empty";
  ASSERT_EQ(sink.creates.size(), 1u);
  const TextureId disc = sink.creates[0].id;
  const OverlayQuad& plain = sink.Quads()[0];
  EXPECT_EQ(plain.texture, disc);
  // A square image samples the very middle of the disc, so it needs no texture of its own.
  EXPECT_EQ(plain.u0, 0.5f);
  EXPECT_EQ(plain.v1, 0.5f);
  EXPECT_EQ(plain.x1 - plain.x0, 100.0f);
  const OverlayQuad& corner = sink.Quads()[1];  // bottom left
  EXPECT_EQ(corner.x0, plain.x0);
  EXPECT_EQ(corner.x1 - corner.x0, 20.0f);
  EXPECT_EQ(corner.y1 - corner.y0, 20.0f);
  // The bottom left corner takes one quarter of the disc, from its edge at 0 to its middle at 0.5.
  EXPECT_EQ(corner.u0, 0.0f);
  EXPECT_EQ(corner.u1, 0.5f);
  // Two rows of (20 + 60 + 20) x 20 give 4000, the full 100 x 40; a gap or an overlap would change
  // the sum.
  float area = 0;
  for (size_t i = 1; i < sink.Quads().size(); ++i) {
    const OverlayQuad& q = sink.Quads()[i];
    EXPECT_EQ(q.texture, disc);
    area += (q.x1 - q.x0) * (q.y1 - q.y0);
  }
  EXPECT_FLOAT_EQ(area, 100.0f * 40.0f) << "the parts tile the rectangle";
  (void)square;
}

TEST_F(UiDrawing, QuadsCarryTheirCanvasSortingOrder) {
  // The upper canvas is made first, so creation order alone would give the wrong result.
  SceneObject* top = TestSupport::MakeCanvas(tw.world, 32767);
  SceneObject* bottom = TestSupport::MakeCanvas(tw.world, -5);
  MakeImage(top, Color::White());
  MakeImage(bottom, Color::Black());
  tw.Step();
  ASSERT_EQ(sink.Quads().size(), 2u);
  EXPECT_EQ(sink.Quads()[0].sortingOrder, -5);
  EXPECT_EQ(sink.Quads()[1].sortingOrder, 32767);
}

TEST_F(UiDrawing, ACanvasDeclaredInASceneFileDrawsItsImages) {
  tw.Build(R"({"objects": [{"name": "Canvas", "components": [
      {"type": "Platform::Canvas", "sortingOrder": 3},
      {"type": "Platform::CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [400, 300],
       "matchWidthOrHeight": 0}],
    "children": [{"name": "Bar", "components": [
      {"type": "Platform::RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.1], "pivot": [0.5, 0],
       "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
      {"type": "Platform::Image", "color": [1, 0, 0, 0.5]}]}]}]})");
  EXPECT_TRUE(tw.log.errors.empty());
  tw.Step();
  ASSERT_EQ(sink.Quads().size(), 1u);
  const OverlayQuad& q = sink.Quads()[0];
  EXPECT_FLOAT_EQ(q.x1, 800.0f);
  // With width deciding, the scale is 800 / 400 = 2. The canvas is then 300 units high, a tenth of
  // it is 30 units, and that is 60 pixels.
  EXPECT_FLOAT_EQ(q.y1, 60.0f);
  EXPECT_EQ(q.sortingOrder, 3);
  EXPECT_EQ(q.color, (Color{1, 0, 0, 0.5f}));
}

TEST_F(UiDrawing, AnUnknownUiFieldIsALoadErrorNamingThePlace) {
  // The field the canvas knows is sortingOrder. The message must give both the component's path in
  // the scene and the unknown name.
  const std::string error = TestSupport::ComponentLoadError(tw, R"({"type": "Platform::Canvas", "sortOrder": 3})");
  EXPECT_NE(error.find("/objects/0/components/0"), std::string::npos) << error;
  EXPECT_NE(error.find("sortOrder"), std::string::npos) << error;
}

}  // namespace
