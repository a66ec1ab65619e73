#pragma once
#include "platform/math/Vector.h"

namespace Platform {

/// An axis-aligned rectangle: lower-left corner (x, y) and size, y up.
struct Rect2D {
  float x = 0, y = 0, width = 0, height = 0;
  float XMin() const { return x; }
  float YMin() const { return y; }
  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Size() const { return {width, height}; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Inclusive of the lower and left edges, exclusive of the upper and right ones.
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  bool operator==(const Rect2D&) const = default;
  static Rect2D MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
};

}  // namespace Platform
