/*
 * Checks a slider from both ends: a value set in code or by pointer has to land in the range, and
 * the fill's screen rectangle has to cover the matching share of the bar. The fixture builds
 * canvas, bar and fill in a fresh world per test and records change events as floats. Values set
 * in code show at once, while pointer input is queued and takes effect when the world steps.
 */
#include <gtest/gtest.h>

#include "platform/ui/Slider.h"
#include "platform/ui/TestOverlaySink.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTestHelpers.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// A 400 x 40 bar in the middle of the 800 x 600 screen (x 200..600) with a fill that stretches over it.
class Sliders : public ::testing::Test {
 protected:
  Sliders() {
    // The sink's default size supplies the 800 x 600 screen on which the expected coordinates
    // rest.
    TestSupport::TestOverlaySink::Install(tw.world);
    RegisterUi(tw.world, tw.types);
    SceneObject* canvas = TestSupport::MakeCanvas(tw.world);
    RectTransform* bar =
        TestSupport::MakeRect(tw.world, canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40}}, "Bar");
    fill =
        TestSupport::MakeRect(tw.world, &bar->GetSceneObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, "Fill");
    slider = bar->GetSceneObject().AddComponent<Slider>();
    slider->SetFillRect(fill);
    slider->OnValueChanged().AddListener([this](const Value& v) { changes.push_back(std::get<float>(v)); });
  }
  TestSupport::TestWorld tw;
  RectTransform* fill = nullptr;
  Slider* slider = nullptr;
  std::vector<float> changes;
};

TEST_F(Sliders, TheValueStaysInItsRangeAndTheFillCoversItsShare) {
  struct Case {
    float set, value, fillRight;
  };
  // The right edge is 200 + 400 * value, so 0.25 gives 300. Each row's clamped value differs from
  // the one before it, hence one event per row.
  const Case cases[] = {{0.5f, 0.5f, 400}, {1.7f, 1.0f, 600}, {-3.0f, 0.0f, 200}, {0.25f, 0.25f, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->GetValue(), c.value);
    EXPECT_NEAR(fill->ScreenRect().XMax(), c.fillRight, 1e-3f);
    EXPECT_NEAR(fill->ScreenRect().XMin(), 200.0f, 1e-3f);
  }
  EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f, 0.0f, 0.25f}));
  slider->SetValue(0.25f);  // unchanged: no event
  EXPECT_EQ(changes.size(), 4u);
}

TEST_F(Sliders, AnotherRangeWholeNumbersAndDirectionsMoveTheFillAccordingly) {
  slider->SetRange(0.0f, 10.0f);
  slider->SetValue(2.5f);
  EXPECT_FLOAT_EQ(slider->GetNormalizedValue(), 0.25f);
  EXPECT_NEAR(fill->ScreenRect().XMax(), 300.0f, 1e-3f);

  // The value 1.4 becomes 1 because only whole numbers are allowed, and 1 of 4 is a quarter. The
  // slider names its fill by path before the fill's own entry appears.
  auto roots = tw.Build(R"({"objects": [{"name": "Canvas", "components": [{"type": "Platform::Canvas"}], "children": [
    {"name": "Bar", "components": [
      {"type": "Platform::RectTransform", "sizeDelta": [40, 400]},
      {"type": "Platform::Slider", "fillRect": {"object": "Canvas/Bar/Fill", "component": "Platform::RectTransform"},
       "direction": "TopToBottom", "minValue": 0, "maxValue": 4, "wholeNumbers": true, "value": 1.4}],
     "children": [{"name": "Fill", "components": [
       {"type": "Platform::RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]}]}]})");
  ASSERT_TRUE(tw.log.errors.empty());
  Slider* vertical = roots.at(0)->GetTransform().Find("Bar")->GetSceneObject().GetComponent<Slider>();
  ASSERT_NE(vertical, nullptr);
  EXPECT_FLOAT_EQ(vertical->GetValue(), 1.0f);
  const Rect2D f = vertical->GetSceneObject()
                       .GetTransform()
                       .Find("Fill")
                       ->GetSceneObject()
                       .GetComponent<RectTransform>()
                       ->ScreenRect();
  EXPECT_NEAR(f.YMax(), 500.0f, 1e-3f);  // bar spans y 100..500; a quarter filled from the top
  EXPECT_NEAR(f.YMin(), 400.0f, 1e-3f);
}

TEST_F(Sliders, DraggingThePointerAcrossTheBarSetsTheValue) {
  // Pressing at x = 300 is 100 of the bar's 400 pixels, so 0.25. The same event object is reused
  // below, so y stays at 300, the bar's middle.
  InputEvent e;
  e.type = InputEvent::Type::PointerDown;
  e.x = 300;
  e.y = 300;
  tw.world.GetInput().Queue(e);
  tw.Step();
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
  e.type = InputEvent::Type::PointerMove;
  e.x = 900;  // past the end: clamped
  tw.world.GetInput().Queue(e);
  tw.Step();
  EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
  e.type = InputEvent::Type::PointerUp;
  tw.world.GetInput().Queue(e);
  tw.Step();
  slider->SetInteractable(false);
  e.type = InputEvent::Type::PointerDown;
  // The left end would give 0 if the press counted; staying at 1.0 shows that a slider that is not
  // interactable ignores it.
  e.x = 200;
  tw.world.GetInput().Queue(e);
  tw.Step();
  EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
}

}  // namespace
