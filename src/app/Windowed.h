#pragma once
#include "app/Options.h"
#include "platform/core/World.h"

namespace App {

/// Runs the frame loop in a window until the player quits; returns the exit status.
int RunWindowed(Platform::World& world, const Options& options);

}  // namespace App
