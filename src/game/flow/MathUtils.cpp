#include "game/flow/MathUtils.h"

#include <cmath>
#include "platform/math/Exact.h"

namespace Game {

float MathUtils::Angle2D(Platform::Vector2 baseVector, Platform::Vector2 angledVector) {
  const double bx = baseVector.x, by = baseVector.y, ax = angledVector.x, ay = angledVector.y;
  if ((bx == 0.0 && by == 0.0) || (ax == 0.0 && ay == 0.0)) return 0.0f;
  const double cross = bx * ay - by * ax;
  const double dot = bx * ax + by * ay;
  double degrees = Platform::Mathf::Atan2Precise(cross, dot) * (180.0 / 3.14159265358979323846);
  if (degrees == -180.0) degrees = 180.0;
  if (degrees < 0.0) degrees += 360.0;
  const float result = static_cast<float>(degrees);
  // A tiny negative angle plus 360 rounds to 360 in single precision; that is the same direction as 0.
  return result >= 360.0f ? 0.0f : result;
}

}  // namespace Game
