#pragma once
#include <array>
#include <vector>

#include "platform/math/Vector.h"

namespace ObjectScatter {

/// The axis-aligned bounding rectangle of a path's points, in the path object's local plane.
class ObjectScatterBoundary {
 public:
  ObjectScatterBoundary() = default;

  /// Recomputes every field from points; false (and nothing changed) for an empty list.
  bool CalculateBoundaries(const std::vector<Platform::Vector2>& points);

  const Platform::Vector2& MinCorner() const { return minCorner; }
  const Platform::Vector2& MaxCorner() const { return maxCorner; }
  const Platform::Vector2& CornersMidPoint() const { return cornersMidPoint; }
  /// Width (along x) and depth (along y).
  const Platform::Vector2& Dimensions() const { return dimensions; }
  /// (min x, min y), (max x, min y), (max x, max y), (min x, max y).
  const std::array<Platform::Vector2, 4>& Corners() const { return corners; }

 private:
  Platform::Vector2 minCorner;
  Platform::Vector2 maxCorner;
  Platform::Vector2 cornersMidPoint;
  Platform::Vector2 dimensions{2.0f, 2.0f};
  std::array<Platform::Vector2, 4> corners{};
};

}  // namespace ObjectScatter
