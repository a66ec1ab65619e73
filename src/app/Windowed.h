#pragma once
#include <functional>

#include "app/Options.h"
#include "platform/core/World.h"

namespace App {

/// Runs the frame loop in a window until the player quits or afterFrame (called after every frame)
/// returns false; returns the exit status.
int RunWindowed(Platform::World& world, const Options& options,
                const std::function<bool(Platform::World&)>& afterFrame = {});

}  // namespace App
