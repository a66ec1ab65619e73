/*
 * Describes the path component's fields to the type registry, pairing each name with its member.
 */
#include "scatter/ObjectScatterPath.h"

#include "platform/serialize/TypeRegistry.h"

namespace ObjectScatter {

void ObjectScatterPath::Describe(Platform::TypeBuilder<ObjectScatterPath>& t) {
  // Range names no field and so goes with the Field just before it: 0 to 1 with gizmosColor, 0 to
  // 1000 with width. Keep each pair together when inserting fields.
  t.Field("points", &ObjectScatterPath::points)
      .Field("gizmosColor", &ObjectScatterPath::gizmosColor)
      .Range(0, 1)
      .Field("distribution", &ObjectScatterPath::distribution)
      .Field("width", &ObjectScatterPath::width)
      .Range(0, 1000)
      .Field("loop", &ObjectScatterPath::loop)
      .Field("debugDrawLines", &ObjectScatterPath::debugDrawLines)
      .Field("debugDrawPositionLabels", &ObjectScatterPath::debugDrawPositionLabels)
      .Field("debugDrawDistanceBetweenLabels", &ObjectScatterPath::debugDrawDistanceBetweenLabels);
}

}  // namespace ObjectScatter
