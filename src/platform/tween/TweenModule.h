#pragma once
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace Platform {

/// Adds the tween system to world if missing and returns it. Awaiting tweens also needs RegisterTasks.
Tweens& RegisterTweens(World& world);

}  // namespace Platform
