#pragma once
#include "platform/math/Vector.h"

namespace Game {

/// Small angle helpers shared by the game systems.
struct MathUtils {
  /// Degrees in [0, 360) through which baseVector turns counter-clockwise onto angledVector; opposite
  /// vectors give 180 and a zero vector gives 0. With base (0, 1) and (-dx, dz) it is the yaw facing (dx, dz).
  static float Angle2D(Platform::Vector2 baseVector, Platform::Vector2 angledVector);
};

}  // namespace Game
