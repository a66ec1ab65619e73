// Draws a UI image with the real renderer into a hidden window and reads the pixels back.
#include <gtest/gtest.h>

#include "platform/app/Window.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTestHelpers.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

class UiPixels : public ::testing::Test {
 protected:
  // The window has to be open before AttachGpu, which needs its GL context. Where no context can
  // be made the test is skipped, not failed.
  void SetUp() override {
    RegisterRender(tw.world, tw.types);
    RegisterUi(tw.world, tw.types);
    rs = tw.world.Get<RenderSystem>();
    ASSERT_NE(rs, nullptr);
    WindowOptions o;
    o.width = 320;
    o.height = 240;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    if (!window.Open(o, error)) GTEST_SKIP() << "no GL context here: " << error;
    ASSERT_TRUE(rs->AttachGpu(error)) << error;
    int w = 0, h = 0;
    window.GetDrawableSize(w, h);
    // A drawable can differ from the window size on high-density displays, and the pixel positions
    // below hold only for 320 x 240.
    ASSERT_EQ(w, 320);
    rs->SetScreenSize(w, h);
    canvas = TestSupport::MakeCanvas(tw.world);
  }
  void TearDown() override {
    // Runs after a skipped or failed SetUp too, hence the checks. The GPU side is released here
    // because window is destroyed right after, before the world.
    if (rs && rs->HasGpu()) rs->DetachGpu();
  }
  void Draw() {
    tw.Step();
    ASSERT_TRUE(rs->ReadPixels(rgba, width, height));
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 240);
  }
  // Pixels counted with y up from the bottom edge, like the layout; the read-back rows run from the top.
  bool IsRed(int x, int y) const {
    // For y = 0 this picks row 239, the last one read back; each pixel takes 4 bytes.
    const uint8_t* p =
        &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    // Edge pixels blended with the background do not count as red.
    return p[0] > 250 && p[1] < 5 && p[2] < 5;
  }
  TestSupport::TestWorld tw;
  RenderSystem* rs = nullptr;
  Window window;
  SceneObject* canvas = nullptr;
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
};

TEST_F(UiPixels, AnImageCoversExactlyTheRectangleItsAnchorsGive) {
  TestSupport::MakeRect(tw.world, canvas, {{0.25f, 0.25f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
      ->GetSceneObject()
      .AddComponent<Image>()
      ->SetColor({1, 0, 0, 1});
  Draw();
  // Anchors (0.25, 0.25)..(0.75, 0.5) of 320 x 240: x 80..240, y 60..120.
  EXPECT_TRUE(IsRed(160, 90));
  // The first pixel inside is (80, 60) and the last (239, 119): the upper bounds 240 and 120 are
  // already outside.
  EXPECT_TRUE(IsRed(80, 60));
  EXPECT_TRUE(IsRed(239, 119));
  EXPECT_FALSE(IsRed(79, 90));
  EXPECT_FALSE(IsRed(240, 90));
  EXPECT_FALSE(IsRed(160, 59));
  EXPECT_FALSE(IsRed(160, 120));
  int red = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) red += IsRed(x, y) ? 1 : 0;
  // The total of 9600 also rules out holes inside and stray red elsewhere.
  EXPECT_EQ(red, 160 * 60);
}

TEST_F(UiPixels, TextIsDrawnUprightFromTheGlyphAtlas) {
  Text* t = TestSupport::MakeRect(tw.world, canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
                ->GetSceneObject()
                .AddComponent<Text>();
  // A "T" differs between top and bottom, so a flipped glyph would be noticed.
  t->SetText("T");
  t->SetFontSize(150);
  t->SetColor({1, 0, 0, 1});
  t->SetAlignment(TextAnchor::MiddleCenter);
  Draw();
  // If nothing is red these give -1 - 240 = -241, which fails the height check below.
  int top = -1, bottom = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (IsRed(x, y)) {
        top = std::max(top, y);
        bottom = std::min(bottom, y);
      }
  ASSERT_GT(top - bottom, 50) << "the glyph should be drawn";
  auto redInRow = [&](int y) {
    int n = 0;
    for (int x = 0; x < width; ++x) n += IsRed(x, y) ? 1 : 0;
    return n;
  };
  // A "T": the bar is wide at the top, the stem narrow at the bottom.
  EXPECT_GT(redInRow(top - 3), 3 * redInRow(bottom + 3));
}

}  // namespace
