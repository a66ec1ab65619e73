/*
 * Turns progress, clamped to 0 through 1, into eased progress.
 */
#include "platform/tween/Ease.h"

namespace Platform {

float Evaluate(Ease ease, float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f;
      constexpr float c3 = c1 + 1.0f;
      const float u = t - 1.0f;
      // At t = 0.5, u is -0.5 and the result is about 1.088, past the end value.
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

}  // namespace Platform
