#pragma once
// A made-up city of repeated meshes for measuring and looking at the renderer.
#include "platform/core/World.h"

namespace Bench {

/// Builds about `objects` renderers of 20 different meshes on a grid of blocks around the origin, a sun
/// and a main camera seen from above and behind. Returns the number of renderers made.
int BuildCity(Platform::World& world, int objects);

}  // namespace Bench
