#pragma once
#include <vector>

#include "platform/math/Vector.h"
#include "scatter/ObjectScatterPath.h"

namespace Platform {
class Transform;
}  // namespace Platform

namespace ObjectScatter {

/// Plane tests of the scatter tool. "World horizontal position" means the world (x, z) of a point; path
/// points are turned into it through the path object's transform (the point (x, y) is local (x, 0, y)).
class ObjectScatterHelper {
 public:
  /// Whether p lies inside the polygon by the even-odd rule, both in the same local plane. A point on
  /// a lower edge counts as inside, one on an upper edge as outside; no points contain nothing.
  static bool ContainsPoint(const std::vector<Platform::Vector2>& points, Platform::Vector2 p);
  /// Whether point (world x, z) is within width (inclusive) of one of the path points.
  static bool IsCloseToPoint(const Platform::Transform& transform, const std::vector<Platform::Vector2>& points,
                             Platform::Vector2 point, float width);
  /// Whether point (world x, z) is strictly closer than width to a segment of the path; with loop and
  /// Alongside the last point joins the first.
  static bool IsCloseToASegment(const Platform::Transform& transform, const std::vector<Platform::Vector2>& points,
                                Platform::Vector2 point, float width, bool loop, DistributionMode distMode);
  /// Distance from pt to the segment p1-p2 (computed in single precision) and the closest point on it.
  static double FindDistanceSegment(Platform::Vector2 pt, Platform::Vector2 p1, Platform::Vector2 p2,
                                    Platform::Vector2& closest);
};

}  // namespace ObjectScatter
