#pragma once
#include <functional>
#include <string>

#include "app/Options.h"
#include "platform/core/World.h"

namespace App {

/// Runs the frame loop in a window until the player quits or afterFrame (called after every frame)
/// returns false; returns the exit status.
/// title, when given, is asked after every frame for the window's title.
int RunWindowed(Platform::World& world, const Options& options,
                const std::function<bool(Platform::World&)>& afterFrame = {}, std::function<std::string()> title = {});

}  // namespace App
