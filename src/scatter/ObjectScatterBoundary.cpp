/*
 * Reduces a list of points to its axis-aligned rectangle, taking the extremes in one pass and
 * deriving corners, centre and size from them.
 */
#include "scatter/ObjectScatterBoundary.h"

#include <algorithm>

namespace ObjectScatter {

using Platform::Vector2;

bool ObjectScatterBoundary::CalculateBoundaries(const std::vector<Vector2>& points) {
  if (points.empty()) return false;
  // Starting from the first point instead of zero keeps the origin out of the result: (2, 3) and
  // (5, 4) give the minimum (2, 3) and dimensions (3, 1).
  Vector2 mn = points[0], mx = points[0];
  for (const Vector2& p : points) {
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
  }
  maxCorner = mx;
  minCorner = mn;
  corners = {Vector2{mn.x, mn.y}, Vector2{mx.x, mn.y}, Vector2{mx.x, mx.y}, Vector2{mn.x, mx.y}};
  cornersMidPoint = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
  const float bottom = (corners[0] - corners[1]).Magnitude(), top = (corners[3] - corners[2]).Magnitude();
  const float right = (corners[1] - corners[2]).Magnitude(), left = (corners[0] - corners[3]).Magnitude();
  dimensions = {bottom > top ? bottom : top, right > left ? right : left};
  return true;
}

}  // namespace ObjectScatter
