/*
 * Creates the world's dev overlay through its find-or-add lookup, so repeated registration reuses
 * it.
 */
#include "platform/app/AppModule.h"

#include "platform/app/DevOverlay.h"
#include "platform/core/World.h"

namespace Platform {

void RegisterApp(World& world, TypeRegistry&) { DevOverlay::Get(world); }

}  // namespace Platform
