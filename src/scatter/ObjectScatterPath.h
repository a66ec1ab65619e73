#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace Platform {
template <class T>
class TypeBuilder;
}  // namespace Platform

namespace ObjectScatter {

/// How a path is read.
enum class DistributionMode : int32_t {
  Alongside = 0,     // near its segments
  Inside = 1,        // inside its polygon
  AroundPoints = 2,  // near its individual points
};

/// A line, an area or a set of points in the horizontal plane of its scene object: the point (x, y)
/// stands for the local position (x, 0, y). A scatter uses one as its own path and others as keep-out zones.
class ObjectScatterPath : public Platform::Behaviour {
 public:
  /// Vertices in the object's local plane, in order.
  std::vector<Platform::Vector2> points;
  /// Colour in which an editor draws the path.
  Platform::Color gizmosColor{1.0f, 0.92f, 0.016f, 1.0f};
  DistributionMode distribution = DistributionMode::Inside;
  /// World units within which a position counts as near a segment or a point.
  float width = 1.0f;
  /// Alongside: a segment from the last point back to the first closes the path.
  bool loop = true;
  // Editor drawing options; carried for the authoring environment only.
  bool debugDrawLines = true;
  bool debugDrawPositionLabels = false;
  bool debugDrawDistanceBetweenLabels = true;

  static void Describe(Platform::TypeBuilder<ObjectScatterPath>& t);
};

}  // namespace ObjectScatter
