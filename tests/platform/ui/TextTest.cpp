/*
 * Lays out and draws labels with a real font, then checks the measured sizes, the line breaks and
 * the quads that reach the overlay. Measuring and line breaking answer at once after a setter, but
 * quads appear only after a world step, and the sink drops them early in the next one. Tests that
 * compare two frames therefore keep what they need from the first. Texture uploads, by contrast,
 * pile up in the sink for the whole test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/serialize/LoadError.h"
#include "platform/ui/Font.h"
#include "platform/ui/TestOverlaySink.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTestHelpers.h"
#include "support/LoadErrors.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

class TextLabels : public ::testing::Test {
 protected:
  TextLabels() : sink(TestSupport::TestOverlaySink::Install(tw.world)) {
    RegisterUi(tw.world, tw.types);
    canvas = TestSupport::MakeCanvas(tw.world);
  }
  // A 300 x 100 label in the middle of the 800 x 600 screen: x 250..550, y 250..350.
  Text* MakeLabel(const std::string& s, int size = 20, TextAnchor a = TextAnchor::UpperLeft) {
    auto* t =
        TestSupport::MakeRect(tw.world, canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100}}, "Label")
            ->GetSceneObject()
            .AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(size);
    t->SetAlignment(a);
    return t;
  }
  // Starts from an inverted box, so with no quads the minimum stays above the maximum; check the
  // quad count before relying on the result.
  Rect2D QuadBounds() const {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& q : sink.Quads()) {
      x0 = std::min(x0, q.x0);
      y0 = std::min(y0, q.y0);
      x1 = std::max(x1, q.x1);
      y1 = std::max(y1, q.y1);
    }
    return Rect2D::MinMax({x0, y0}, {x1, y1});
  }
  // Has to stay declared before sink: members are initialised in this order, and sink's
  // initialiser uses tw.world.
  TestSupport::TestWorld tw;
  TestSupport::TestOverlaySink& sink;
  SceneObject* canvas = nullptr;
};

TEST_F(TextLabels, MeasuresGrowWithTheTextAndAddUpGlyphByGlyph) {
  Text* t = MakeLabel("");
  ASSERT_NE(t->GetFont(), nullptr) << "the shipped font should load";
  EXPECT_EQ(t->GetPreferredSize(), Vector2{});
  auto width = [&](const char* s) {
    t->SetText(s);
    return t->GetPreferredSize().x;
  };
  EXPECT_GT(width("Level 10"), width("Level 1"));
  // Widths add up exactly, so no kerning is applied between this pair.
  EXPECT_FLOAT_EQ(width("ab"), width("a") + width("b"));
  EXPECT_GT(width("W"), width("i"));
  t->SetText("Level 1");
  const Vector2 one = t->GetPreferredSize();
  t->SetText("Level 1\nLevel 1");
  const Vector2 two = t->GetPreferredSize();
  EXPECT_FLOAT_EQ(two.x, one.x);
  EXPECT_NEAR(two.y - one.y, t->GetFont()->GetMetrics(20).lineHeight, 1e-3f);
  t->SetFontSize(40);
  // The text still has two lines, but its width equals one.x, so doubling the size from 20 to 40
  // should about double it.
  EXPECT_NEAR(t->GetPreferredSize().x, 2.0f * one.x, 0.05f * one.x);
}

TEST_F(TextLabels, LongLinesBreakAtSpacesUnlessOverflowIsAllowed) {
  Text* t = MakeLabel("one two three");
  t->SetText("one two");
  // Measured rather than written as a number: one pixel more fits two words but not the third.
  const float twoWords = t->GetPreferredSize().x;
  t->SetText("one two three");
  using Lines = std::vector<std::string>;
  EXPECT_EQ(t->BreakLines(twoWords + 1.0f), (Lines{"one two", "three"}));
  EXPECT_EQ(t->BreakLines(1.0f), (Lines{"one", "two", "three"}));  // a word wider than the box stands alone
  t->SetText("one\ntwo three");
  EXPECT_EQ(t->BreakLines(1000.0f), (Lines{"one", "two three"}));
  t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  t->SetText("one two three");
  EXPECT_EQ(t->BreakLines(1.0f), (Lines{"one two three"}));
}

struct AlignCase {
  TextAnchor anchor;
  int column, row;  // 0 left/upper, 1 centre, 2 right/lower
};

TEST_F(TextLabels, GlyphQuadsSitInsideTheRectangleWhereTheAlignmentPutsThem) {
  const AlignCase cases[] = {{TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 1, 1},
                             {TextAnchor::LowerRight, 2, 2}, {TextAnchor::UpperRight, 2, 0},
                             {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::MiddleLeft, 0, 1}};
  Text* t = MakeLabel("Level 1", 20);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    t->SetAlignment(c.anchor);
    tw.Step();
    ASSERT_EQ(sink.Quads().size(), 6u);  // the space has no quad
    const Rect2D b = QuadBounds();
    EXPECT_GE(b.XMin(), 250.0f);
    EXPECT_LE(b.XMax(), 550.0f);
    EXPECT_GE(b.YMin(), 250.0f);
    EXPECT_LE(b.YMax(), 350.0f);
    const float slackX = 300.0f - b.width, slackY = 100.0f - b.height;
    const float left = b.XMin() - 250.0f, bottom = b.YMin() - 250.0f;
    // Side bearings and the font's ascender leave a few pixels; the alignment decides the rest.
    EXPECT_NEAR(left, slackX * 0.5f * static_cast<float>(c.column), 6.0f);
    // Screen y grows upwards, so the row is flipped: glyphs 20 high leave a slack of 80, which
    // puts the bottom at 80 for the upper row, 40 for the middle and 0 for the lower.
    EXPECT_NEAR(bottom, slackY * 0.5f * static_cast<float>(2 - c.row), 8.0f);
    for (const auto& q : sink.Quads()) {
      EXPECT_TRUE(q.alphaTexture);
      EXPECT_EQ(q.texture, sink.creates.front().id);
    }
  }
}

TEST_F(TextLabels, AShadowDrawsTheGlyphsOnceMoreUnderneathOffsetAndFadingWithTheText) {
  Text* t = MakeLabel("+3", 20);
  tw.Step();
  const std::vector<OverlayQuad> plain = sink.Quads();
  ASSERT_EQ(plain.size(), 2u);
  t->SetShadow({0, 0, 0, 0.5f}, {2, -3});
  t->SetOpacity(0.5f);
  tw.Step();
  ASSERT_EQ(sink.Quads().size(), 4u);
  // Quads 0 and 1 are the shadow, 2 and 3 the text; what is submitted first lies underneath.
  for (size_t i = 0; i < 2; ++i) {
    const OverlayQuad& shadow = sink.Quads()[i];
    const OverlayQuad& glyph = sink.Quads()[i + 2];
    EXPECT_EQ(glyph.x0, plain[i].x0);
    EXPECT_EQ(shadow.x0, glyph.x0 + 2);
    EXPECT_EQ(shadow.y0, glyph.y0 - 3);
    EXPECT_EQ(shadow.texture, glyph.texture);
    // Opacity multiplies both colours: the shadow's 0.5 becomes 0.25 and the text's 1.0 becomes
    // 0.5.
    EXPECT_FLOAT_EQ(shadow.color.a, 0.25f);
    EXPECT_FLOAT_EQ(glyph.color.a, 0.5f);
  }
}

TEST_F(TextLabels, AnOutlineRingsEveryGlyphBetweenTheShadowAndTheText) {
  Text* t = MakeLabel("+3", 20);
  tw.Step();
  const std::vector<OverlayQuad> plain = sink.Quads();
  t->SetShadow({0, 0, 0, 0.5f}, {2, -3});
  t->SetOutline({0, 0, 0, 0.8f}, 1.5f);
  tw.Step();
  const std::vector<OverlayQuad>& q = sink.Quads();
  ASSERT_EQ(q.size(), 2u * (1 + 8 + 1)) << "shadow, eight outline copies, text";
  EXPECT_EQ(q[0].x0, plain[0].x0 + 2) << "the shadow first";
  float left = 0, right = 0, down = 0, up = 0;
  for (size_t copy = 1; copy <= 8; ++copy) {
    // Each copy holds two quads, one per character, so copy * 2 is the first glyph of that copy: 2
    // to 16 for the outline, 18 for the text.
    const OverlayQuad& ring = q[copy * 2];
    EXPECT_FLOAT_EQ(ring.color.a, 0.8f);
    EXPECT_NEAR(std::hypot(ring.x0 - plain[0].x0, ring.y0 - plain[0].y0), 1.5f, 1e-3f);
    left = std::min(left, ring.x0 - plain[0].x0), right = std::max(right, ring.x0 - plain[0].x0);
    down = std::min(down, ring.y0 - plain[0].y0), up = std::max(up, ring.y0 - plain[0].y0);
  }
  // At a distance of 1.5, an offset of 1.5 along one axis leaves 0 on the other, so these extremes
  // show copies straight left, right, below and above.
  EXPECT_FLOAT_EQ(left, -1.5f);
  EXPECT_FLOAT_EQ(right, 1.5f);
  EXPECT_FLOAT_EQ(down, -1.5f);
  EXPECT_FLOAT_EQ(up, 1.5f);
  EXPECT_EQ(q[18].x0, plain[0].x0) << "the text last, where it was";
  EXPECT_FLOAT_EQ(q[18].color.a, 1.0f);
}

TEST_F(TextLabels, TheGlyphAtlasIsUploadedOnceAndUpdatedOnlyForNewGlyphs) {
  Text* t = MakeLabel("Level 1");
  tw.Step(3);
  ASSERT_EQ(sink.creates.size(), 1u);
  EXPECT_EQ(sink.creates[0].channels, 1);
  EXPECT_TRUE(sink.updates.empty());
  // Needs no glyph that is not in the atlas already, while the 2 in the next text does and costs
  // one update.
  t->SetText("Level 11");
  tw.Step();
  EXPECT_TRUE(sink.updates.empty());
  t->SetText("Level 2");
  tw.Step();
  ASSERT_EQ(sink.updates.size(), 1u);
  EXPECT_EQ(sink.updates[0].channels, 1);
}

TEST_F(TextLabels, GlyphsFollowTheCanvasScaleAndTheirOpacity) {
  Text* t = MakeLabel("H", 20);
  t->SetOpacity(0.5f);
  tw.Step();
  ASSERT_EQ(sink.Quads().size(), 1u);
  const float h1 = sink.Quads()[0].y1 - sink.Quads()[0].y0;
  EXPECT_FLOAT_EQ(sink.Quads()[0].color.a, 0.5f);
  // The label's font size stays 20; only the canvas above it scales, so the first frame's height
  // serves as the unscaled measure.
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaleMode::ConstantPixelSize);
  scaler->SetScaleFactor(2.0f);
  tw.Step();
  ASSERT_EQ(sink.Quads().size(), 1u);
  EXPECT_NEAR(sink.Quads()[0].y1 - sink.Quads()[0].y0, 2.0f * h1, 2.0f);
}

TEST_F(TextLabels, NonAsciiTextDecodesAsUtf8) {
  // Bytes C3 A9 form one character, so 5 bytes make 3 glyphs. The escape \xA9 ends at t because t
  // is no hex digit; a letter from a to f there would be read as part of it.
  Text* t = MakeLabel("\xC3\xA9t\xC3\xA9");  // "été"
  tw.Step();
  EXPECT_EQ(sink.Quads().size(), 3u);
  t->SetText("a\xC3");  // truncated sequence: one replacement glyph, no overrun
  tw.Step();
  EXPECT_EQ(sink.Quads().size(), 2u);
}

TEST_F(TextLabels, AMissingFontIsALoadErrorNamingTheFile) {
  const std::string error =
      TestSupport::ComponentLoadError(tw, R"({"type": "Platform::Text", "font": {"asset": "Fonts/Missing"}})");
  EXPECT_NE(error.find("Fonts/Missing"), std::string::npos) << error;
}

}  // namespace

namespace {

// Uses a world of its own because the damaged files sit under a separate resource root. Each load
// returns null and logs one error.
TEST(DamagedFonts, ADamagedFontIsOneErrorNamingTheFile) {
  TestSupport::TestWorld tw{DUSTOPOLIS_TEST_DATA_DIR "/ui/resources"};
  RegisterUi(tw.world, tw.types);
  for (const char* name : {"Text", "Truncated"}) {
    SCOPED_TRACE(name);
    // Empties the log so that the count below covers this font alone.
    tw.log.errors.clear();
    EXPECT_EQ(tw.Res().Load<Font>(std::string("Fonts/") + name), nullptr);
    ASSERT_EQ(tw.log.errors.size(), 1u);
    EXPECT_EQ(tw.log.errors[0],
              std::string("resources/Fonts/") + name + ".ttf: not a readable TrueType or OpenType font");
  }
}

}  // namespace
