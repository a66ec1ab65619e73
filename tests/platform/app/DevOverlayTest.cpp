/*
 * Checks the developer overlay's sliders and panels: how they are read, written and drawn, and
 * that those tied to a scene object go away when it is destroyed. Sliders are called directly
 * through their get and set functions, while panels need real frames, so that test runs a hidden
 * window twice on the same world.
 */
#include <gtest/gtest.h>

#include "platform/app/AppModule.h"
#include "platform/app/DevOverlay.h"
#include "platform/app/Window.h"
#include "platform/render/RenderModule.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

TEST(DevOverlayTest, SlidersReadAndWriteAndLeaveWithTheirOwner) {
  TestSupport::TestWorld w;
  RegisterApp(w.world, w.types);
  DevOverlay& dev = DevOverlay::Get(w.world);
  EXPECT_EQ(&dev, w.world.Get<DevOverlay>());
  float speed = 2.0f;
  SceneObject* owner = w.world.CreateObject("Tool");
  const int a = dev.AddSlider("speed", &speed, 0, 10, owner);
  float stored = 0;
  // The setter stores double the value, so 0.5 becoming 1.0 shows that writes go through it. This
  // slider has no owner and outlives the other.
  const int b = dev.AddSlider(
      "gain", [&] { return stored; }, [&](float v) { stored = v * 2; }, -1, 1);
  ASSERT_EQ(dev.Sliders().size(), 2u);
  EXPECT_EQ(dev.Sliders()[0].get(), 2.0f);
  dev.Sliders()[0].set(4.0f);
  EXPECT_EQ(speed, 4.0f);
  dev.Sliders()[1].set(0.5f);
  EXPECT_EQ(stored, 1.0f);

  w.world.DestroyImmediate(owner);
  ASSERT_EQ(dev.Sliders().size(), 1u);
  EXPECT_EQ(dev.Sliders()[0].id, b);
  dev.RemoveSlider(b);
  EXPECT_TRUE(dev.Sliders().empty());
  (void)a;
}

TEST(DevOverlayTest, PanelsAreDrawnInTheirOwnWindowsWhileTheOverlayShowsAndLeaveWithTheirOwner) {
  TestSupport::TestWorld w;
  RegisterRender(w.world, w.types);
  RegisterApp(w.world, w.types);
  DevOverlay& dev = DevOverlay::Get(w.world);
  SceneObject* owner = w.world.CreateObject("Owner");
  int drawn = 0, ownedDrawn = 0;
  dev.AddPanel("Free", [&](DevPanelCanvas& c) {
    ++drawn;
    c.Text("a line");
    c.SameLine();
    EXPECT_FALSE(c.Button("Nobody clicks"));
  });
  dev.AddPanel(
      "Owned", [&](DevPanelCanvas&) { ++ownedDrawn; }, owner);
  ASSERT_EQ(dev.Panels().size(), 2u);
  WindowOptions o;
  o.hidden = true;
  o.width = 320;
  o.height = 200;
  o.frames = 2;
  ASSERT_EQ(RunWindowed(w.world, o), 0);
  EXPECT_EQ(drawn, 0) << "nothing is drawn while the overlay is hidden";
  dev.SetVisible(true);
  o.frames = 3;
  // The frame number carries on from the two frames of the first run, so 4 falls inside this run
  // of three. The free panel is drawn in all three frames, the owned one in two.
  o.onFrame = [&](World& world) {
    if (world.FrameNumber() == 4) world.DestroyImmediate(owner);
    return true;
  };
  ASSERT_EQ(RunWindowed(w.world, o), 0);
  EXPECT_EQ(drawn, 3);
  EXPECT_EQ(ownedDrawn, 2);
  EXPECT_EQ(dev.Panels().size(), 1u);
  // The message indexes errors[0], which is only evaluated when the check fails, and then the list
  // is not empty.
  EXPECT_TRUE(w.log.errors.empty()) << w.log.errors[0];
}

}  // namespace
