/*
 * Returns the world's registered facts, else one process-wide default that asks Application.
 */
#include "platform/app/AppFacts.h"

#include "platform/core/World.h"

namespace Platform {

const AppFacts& AppFacts::Of(const World& world) {
  static const AppFacts device;
  if (const AppFacts* registered = world.Get<AppFacts>()) return *registered;
  return device;
}

}  // namespace Platform
