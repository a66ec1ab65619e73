#pragma once
#include "platform/core/World.h"
#include "platform/task/Tasks.h"

namespace Platform {

/// Adds the task system to world if missing (also as its IScheduler) and returns it.
Tasks& RegisterTasks(World& world);

}  // namespace Platform
