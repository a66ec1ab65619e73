/*
 * Registers the scatter types under qualified names: enumerations first, then the plain structs,
 * then the two components that use them.
 */
#include "scatter/ScatterModule.h"

#include "platform/serialize/TypeRegistry.h"
#include "scatter/ObjectScatter.h"
#include "scatter/ObjectScatterPath.h"

namespace ObjectScatter {

void RegisterScatter(Platform::World& /*world*/, Platform::TypeRegistry& types) {
  // These tables repeat the enumerators by hand, so a value added to an enum needs an entry here
  // too. Files store the names, so changing a string affects saved data.
  types.Enum<DistributionMode>("ObjectScatter::DistributionMode",
                               {{"Alongside", 0}, {"Inside", 1}, {"AroundPoints", 2}});
  types.Enum<SpreadMode>("ObjectScatter::SpreadMode", {{"Random", 0}, {"Even", 1}, {"BlueNoise", 2}});
  types.Enum<ProjectionMode>("ObjectScatter::ProjectionMode", {{"Grid", 0}, {"Colliders", 1}, {"Mesh", 2}});
  types.Struct<MinMaxVector3>("ObjectScatter::MinMaxVector3");
  types.Struct<ObjectScatter::PointScatter>("ObjectScatter::ObjectScatter::PointScatter");
  types.Component<ObjectScatterPath>("ObjectScatter::ObjectScatterPath");
  types.Component<ObjectScatter>("ObjectScatter::ObjectScatter");
}

}  // namespace ObjectScatter
