/*
 * Answers inside and nearness questions about a path's points. The polygon test stays in the local
 * plane, while the two nearness tests carry each path point through the object's matrix and drop
 * world y, so height differences do not count. The segment test takes its distances from
 * FindDistanceSegment.
 */
#include "scatter/ObjectScatterHelper.h"

#include "platform/core/Transform.h"

namespace ObjectScatter {

using Platform::Vector2;
using Platform::Vector3;

namespace {

Vector2 WorldHorizontal(const Platform::Matrix4x4& m, Vector2 p) {
  const Vector3 w = m.MultiplyPoint({p.x, 0.0f, p.y});
  return {w.x, w.z};
}

}  // namespace

bool ObjectScatterHelper::ContainsPoint(const std::vector<Vector2>& points, Vector2 p) {
  bool inside = false;
  const size_t n = points.size();
  if (n == 0) return false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2 a = points[i], b = points[j];
    // Half-open in y, so a horizontal edge is skipped and the division below never sees b.y equal
    // to a.y.
    if ((a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y)) {
      const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

bool ObjectScatterHelper::IsCloseToPoint(const Platform::Transform& transform, const std::vector<Vector2>& points,
                                         Vector2 point, float width) {
  const Platform::Matrix4x4& m = transform.LocalToWorldMatrix();
  for (const Vector2& p : points)
    if (Vector2::Distance(WorldHorizontal(m, p), point) <= width) return true;
  return false;
}

bool ObjectScatterHelper::IsCloseToASegment(const Platform::Transform& transform, const std::vector<Vector2>& points,
                                            Vector2 point, float width, bool loop, DistributionMode distMode) {
  const size_t n = points.size();
  if (n == 0) return false;
  const bool closes = loop && distMode == DistributionMode::Alongside;
  const Platform::Matrix4x4& m = transform.LocalToWorldMatrix();
  Vector2 a = WorldHorizontal(m, points[0]);
  const Vector2 first = a;
  // The step i == n is the closing segment. A single point therefore matches only when the path
  // closes, as a segment of zero length.
  for (size_t i = 1; i <= n; ++i) {
    Vector2 b;
    if (i < n) b = WorldHorizontal(m, points[i]);
    else if (closes) b = first;
    else break;
    Vector2 closest;
    if (FindDistanceSegment(point, a, b, closest) < width) return true;
    a = b;
  }
  return false;
}

double ObjectScatterHelper::FindDistanceSegment(Vector2 pt, Vector2 p1, Vector2 p2, Vector2& closest) {
  const Vector2 d = p2 - p1;
  // Coinciding ends would make the division for t zero by zero.
  if (d.x == 0.0f && d.y == 0.0f) {
    closest = p1;
    return static_cast<double>((pt - p1).Magnitude());
  }
  // t is the position along the segment, 0 at p1 and 1 at p2. For p1 (0, 0), p2 (4, 0) and pt (7,
  // 4), t is 28 / 16 = 1.75, so closest is p2 and the distance 5.
  const float t = Vector2::Dot(pt - p1, d) / Vector2::Dot(d, d);
  if (t < 0.0f) closest = p1;
  else if (t > 1.0f) closest = p2;
  else closest = p1 + d * t;
  return static_cast<double>((pt - closest).Magnitude());
}

}  // namespace ObjectScatter
