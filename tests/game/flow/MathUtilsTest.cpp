/*
 * Checks that the signed turn from one 2D vector to another is reported in degrees from 0 up to
 * but excluding 360, with 0 for a zero vector.
 */
#include <gtest/gtest.h>

#include "game/flow/MathUtils.h"

using Game::MathUtils;
using Platform::Vector2;

namespace {

TEST(MathUtilsAngle2D, TurnsCounterClockwiseIntoZeroTo360) {
  struct Case {
    Vector2 base, angled;
    float degrees;
  } cases[] = {
      {{1, 0}, {0, 1}, 90},
      {{1, 0}, {0, -1}, 270},
      {{1, 0}, {-1, 0}, 180},
      {{0, 1}, {0, -1}, 180},
      {{1, 0}, {2, 0}, 0},
      {{0, 0}, {1, 0}, 0},
      {{1, 0}, {0, 0}, 0},
      {{1, 1}, {-1, 1}, 90},
      // The yaw facing (dx, dz) from base (0, 1) and (-dx, dz): +z is 0, +x is 90, -x is 270.
      {{0, 1}, {0, 1}, 0},
      {{0, 1}, {-1, 0}, 90},
      {{0, 1}, {1, 0}, 270},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.base.x << "," << c.base.y << ") -> (" << c.angled.x << "," << c.angled.y
                                    << ")");
    EXPECT_NEAR(MathUtils::Angle2D(c.base, c.angled), c.degrees, 1e-4f);
  }
}

TEST(MathUtilsAngle2D, ATinyClockwiseTurnStaysBelow360) {
  // The turn is about -0.0000057 degrees; simply adding 360 would round to 360.0f, outside the
  // range.
  const float a = MathUtils::Angle2D({1, 0}, {1, -1e-7f});
  EXPECT_GE(a, 0.0f);
  EXPECT_LT(a, 360.0f);
}

}  // namespace
