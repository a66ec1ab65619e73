/*
 * Holds a colour, opaque white by default, with scaling and blending that treat alpha like the
 * other components.
 */
#pragma once
#include "platform/math/Mathf.h"

namespace Platform {

/// Linear RGBA colour, components in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Nothing is clamped, so a factor above 1 can leave the [0, 1] range.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  static Color Lerp(const Color& x, const Color& y, float t) {
    // Keeps the blend between the two colours: t = 1.5 gives y.
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace Platform
