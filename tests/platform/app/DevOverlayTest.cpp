/*
 * Checks that developer sliders read and write through to their value, and that they disappear
 * with their owner object or by id.
 */
#include <gtest/gtest.h>

#include "platform/app/AppModule.h"
#include "platform/app/DevOverlay.h"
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
  // The setter stores twice its input, so a stored 1.0 after set(0.5) proves that the setter ran.
  const int b = dev.AddSlider("gain", [&] { return stored; }, [&](float v) { stored = v * 2; }, -1, 1);
  ASSERT_EQ(dev.Sliders().size(), 2u);
  EXPECT_EQ(dev.Sliders()[0].get(), 2.0f);
  dev.Sliders()[0].set(4.0f);
  EXPECT_EQ(speed, 4.0f);
  dev.Sliders()[1].set(0.5f);
  EXPECT_EQ(stored, 1.0f);

  w.world.DestroyImmediate(owner);
  ASSERT_EQ(dev.Sliders().size(), 1u);
  // The slider without an owner stays and keeps its id, though its index changes from 1 to 0.
  EXPECT_EQ(dev.Sliders()[0].id, b);
  dev.RemoveSlider(b);
  EXPECT_TRUE(dev.Sliders().empty());
  (void)a;
}

}  // namespace
