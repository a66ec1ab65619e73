/*
 * Drives a button with queued pointer events and counts the clicks that come out. Events wait in
 * the world's input queue until a frame is stepped, so a test decides whether a press and its
 * release share a frame. The fixture listens on both the response event and the observable stream,
 * and the parameterised gestures expect the same count from each. Further tests cover what can
 * keep a press from the button, a button destroyed by its own click, and a response wired up in
 * scene data.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TestOverlaySink.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTestHelpers.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// A 200 x 100 button in the middle of an 800 x 600 screen: x 300..500, y 250..350.
class ButtonClicks : public ::testing::Test {
 public:
  // The world owns the canvas and the button; the fixture keeps plain pointers, which are good
  // only while those objects live.
  ButtonClicks() {
    TestSupport::TestOverlaySink::Install(tw.world);
    RegisterUi(tw.world, tw.types);
    canvas = TestSupport::MakeCanvas(tw.world);
    // The anchors and pivot are all at the centre, so the 200 x 100 size reaches 100 pixels left
    // and right of x 400 and 50 pixels up and down from y 300.
    SceneObject& obj = TestSupport::MakeRect(tw.world, canvas,
                                             {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, "Button")
                           ->GetSceneObject();
    obj.AddComponent<Image>();
    button = obj.AddComponent<Button>();
    button->OnClick().AddListener([this](const Value&) { ++responseClicks; });
    // The subscription is handed to the button's object and so ends with it, which the test of a
    // self-destroying button relies on.
    obj.AddDisposable(button->OnClickAsObservable().Subscribe([this](const Unit&) { ++streamClicks; }));
  }
  // Only queues the event; nothing reacts to it before the next tw.Step().
  void Pointer(InputEvent::Type type, float x, float y) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    tw.world.GetInput().Queue(e);
  }
  void Press(float x, float y) { Pointer(InputEvent::Type::PointerDown, x, y); }
  void Move(float x, float y) { Pointer(InputEvent::Type::PointerMove, x, y); }
  void Release(float x, float y) { Pointer(InputEvent::Type::PointerUp, x, y); }
  // Takes two frames, so the press is handled in a frame before the one that sees the release.
  void TapCentre() {
    Press(400, 300);
    tw.Step();
    Release(400, 300);
    tw.Step();
  }

  TestSupport::TestWorld tw;
  SceneObject* canvas = nullptr;
  Button* button = nullptr;
  int responseClicks = 0;
  int streamClicks = 0;
};

// One row of the gesture table: the text also becomes the test's name, so it must stay unique
// after the characters are replaced below.
struct Gesture {
  const char* what;
  std::function<void(ButtonClicks&)> play;
  int clicks;
};

class ButtonGestures : public ButtonClicks, public ::testing::WithParamInterface<Gesture> {};

// Every gesture runs on a fresh fixture, so both counters start at 0.
TEST_P(ButtonGestures, AClickIsAPressOnTheButtonReleasedInsideIt) {
  GetParam().play(*this);
  EXPECT_EQ(responseClicks, GetParam().clicks);
  EXPECT_EQ(streamClicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(Gestures, ButtonGestures,
                         ::testing::Values(Gesture{"press and release inside", [](ButtonClicks& t) { t.TapCentre(); },
                                                   1},
                                           Gesture{"press and release in the same frame",
                                                   [](ButtonClicks& t) {
                                                     // The point is 10 pixels inside the bottom left
                                                     // corner. Both events are queued before the single
                                                     // step, so one frame has to handle them in order.
                                                     t.Press(310, 260);
                                                     t.Release(310, 260);
                                                     t.tw.Step();
                                                   },
                                                   1},
                                           Gesture{"released outside",
                                                   [](ButtonClicks& t) {
                                                     t.Press(400, 300);
                                                     t.tw.Step();
                                                     // The right edge is at x 500, so this release is 20
                                                     // pixels outside and the click is lost.
                                                     t.Release(520, 300);
                                                     t.tw.Step();
                                                   },
                                                   0},
                                           Gesture{"pressed outside, released inside",
                                                   [](ButtonClicks& t) {
                                                     // The left edge is at x 300, so the press misses by
                                                     // 10 pixels; a release inside does not make up for
                                                     // it.
                                                     t.Press(290, 300);
                                                     t.tw.Step();
                                                     t.Release(400, 300);
                                                     t.tw.Step();
                                                   },
                                                   0},
                                           Gesture{"dragged out and back before the release",
                                                   [](ButtonClicks& t) {
                                                     t.Press(400, 300);
                                                     t.tw.Step();
                                                     // Leaving the button while held does not cancel the
                                                     // press; only the place of the release counts.
                                                     t.Move(700, 100);
                                                     t.tw.Step();
                                                     t.Move(450, 320);
                                                     t.tw.Step();
                                                     t.Release(450, 320);
                                                     t.tw.Step();
                                                   },
                                                   1},
                                           Gesture{"held without release",
                                                   [](ButtonClicks& t) {
                                                     t.Press(400, 300);
                                                     t.tw.Step(5);
                                                   },
                                                   0},
                                           Gesture{"two taps",
                                                   [](ButtonClicks& t) {
                                                     // Two taps in quick succession are two clicks and
                                                     // are not merged into one.
                                                     t.TapCentre();
                                                     t.TapCentre();
                                                   },
                                                   2}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "two taps" becomes "two_taps". The cast is needed because
                           // isalnum is undefined for negative char values.
                           std::string n = info.param.what;
                           for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

TEST_F(ButtonClicks, PressesStopAtTheTopmostElementUnlessItLetsThemThrough) {
  // A cover over the button, on a canvas that sorts above even though it was made first.
  SceneObject* high = TestSupport::MakeCanvas(tw.world, 10);
  // Anchors from (0, 0) to (1, 1) with no size delta stretch the cover over the whole screen,
  // button included.
  Image* cover = TestSupport::MakeRect(tw.world, high, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, "Cover")
                     ->GetSceneObject()
                     .AddComponent<Image>();
  TapCentre();
  EXPECT_EQ(responseClicks, 0);

  cover->SetRaycastTarget(false);
  TapCentre();
  EXPECT_EQ(responseClicks, 1);

  // The image is made a target again so that only the group can be what lets the next press
  // through.
  cover->SetRaycastTarget(true);
  cover->GetSceneObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  TapCentre();
  EXPECT_EQ(responseClicks, 2);

  cover->GetSceneObject().SetActive(false);
  TapCentre();
  EXPECT_EQ(responseClicks, 3);
}

TEST_F(ButtonClicks, NonInteractableButtonsAndGroupsTakeNoClicks) {
  button->SetInteractable(false);
  TapCentre();
  button->SetInteractable(true);
  // The group sits on the canvas, above the button, and still governs it.
  auto* group = canvas->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  TapCentre();
  // The button is disabled before the group is switched back on, so exactly one thing blocks the
  // click at each of the three taps.
  button->SetEnabled(false);
  group->SetInteractable(true);
  TapCentre();
  EXPECT_EQ(responseClicks, 0);
  button->SetEnabled(true);
  TapCentre();
  EXPECT_EQ(responseClicks, 1);
}

TEST_F(ButtonClicks, AButtonThatDestroysItselfOnClickEndsTheClickCleanly) {
  // The response runs before the stream is told, so by the time the stream's turn comes the button
  // and its subscription are gone. The pointer in button must not be used after the tap.
  button->OnClick().AddListener([this](const Value&) { tw.world.DestroyImmediate(&button->GetSceneObject()); });
  TapCentre();
  EXPECT_EQ(responseClicks, 1);
  EXPECT_EQ(streamClicks, 0);  // the stream went with the button
  // One more frame shows that the input handling does not trip over the destroyed button.
  tw.Step();
}

// The target is found by its path in the scene plus a component type, and the click calls the
// named method with the stored argument, here SetValue with 0.5.
TEST(ButtonResponse, AClickRunsTheResponseConfiguredInTheSceneFile) {
  TestSupport::TestWorld tw;
  TestSupport::TestOverlaySink::Install(tw.world);
  RegisterUi(tw.world, tw.types);
  tw.Build(R"({"objects": [{"name": "Canvas", "components": [{"type": "Platform::Canvas"}], "children": [
    {"name": "Bar", "components": [{"type": "Platform::RectTransform"}, {"type": "Platform::Slider"}]},
    {"name": "Go", "components": [
      {"type": "Platform::RectTransform", "sizeDelta": [200, 100]},
      {"type": "Platform::Image"},
      {"type": "Platform::Button", "onClick": [
        {"target": {"object": "Canvas/Bar", "component": "Platform::Slider"}, "method": "SetValue", "argument": 0.5}]}]}]}]})");
  // Stop here if the scene did not load, since the final check depends on its slider.
  ASSERT_TRUE(tw.log.errors.empty());
  InputEvent down;
  down.type = InputEvent::Type::PointerDown;
  down.x = 400;
  down.y = 300;
  // The release copies the press, so both fall on the same point at the screen's centre.
  InputEvent up = down;
  up.type = InputEvent::Type::PointerUp;
  tw.world.GetInput().Queue(down);
  tw.world.GetInput().Queue(up);
  tw.Step();
  EXPECT_FLOAT_EQ(tw.world.FindObjectOfType<Slider>()->GetValue(), 0.5f);
}

}  // namespace
