/*
 * Checks curve evaluation against hand-computed values: Hermite interpolation inside a segment,
 * clamping outside the keys, the preset factories, and empty, single-key and stepped curves.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/curve/AnimationCurve.h"

using namespace Platform;

namespace {

TEST(AnimationCurveTest, InterpolatesWithHermiteSlopesAndClampsOutside) {
  // One segment from (0,0) to (2,4) arriving with slope 6; s = t/2: h = 4(3s^2 - 2s^3) + 2*6(s^3 - s^2).
  AnimationCurve c({{2, 4, 6, 0}, {0, 0, 0, 0}});  // unsorted on purpose
  struct Case {
    // For t = 0.5, s is 0.25, so the sum is 0.625 - 0.5625 = 0.0625; the arriving slope pulls the
    // curve below a straight line.
    float t, expected;
  } cases[] = {{-1, 0}, {0, 0}, {0.5f, 4 * 0.15625f + 12 * -0.046875f}, {1, 4 * 0.5f + 12 * -0.125f}, {2, 4}, {10, 4}};
  for (const auto& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-5f) << k.t;
  EXPECT_EQ(c.Keys().front().time, 0.0f);
}

TEST(AnimationCurveTest, PresetsAndEdgeCases) {
  EXPECT_FLOAT_EQ(AnimationCurve::Linear(0, 1, 4, 3).Evaluate(1), 1.5f);
  EXPECT_FLOAT_EQ(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.5f), 0.5f);
  EXPECT_LT(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.1f), 0.1f);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 7).Evaluate(0.3f), 7);
  EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
  EXPECT_EQ(AnimationCurve({{1, 5, 0, 0}}).Evaluate(0), 5.0f);
  const float inf = std::numeric_limits<float>::infinity();
  // Infinite slopes make a step: the left key's value holds until the next key's time.
  AnimationCurve stepped({{0, 1, 0, inf}, {1, 2, inf, 0}});
  EXPECT_EQ(stepped.Evaluate(0.9f), 1.0f);
}

}  // namespace
