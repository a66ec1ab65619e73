#pragma once
#include <cstdint>
#include <functional>

#include "app/Options.h"
#include "platform/core/World.h"

namespace App {

/// Frames a headless run lasts without --frames: the scripted input's last frame plus a two-second
/// margin at 60 frames per second, or 600 frames when there is no script.
uint64_t DefaultFrameLimit(uint64_t lastScriptedFrame);
/// Runs frames of a fixed dt (options.fixedDt, else 1/60 s) until the limit, until afterFrame (called after
/// every frame) returns false, or until Escape goes down; returns the exit status.
int RunHeadless(Platform::World& world, const Options& options, uint64_t frameLimit,
                const std::function<bool(Platform::World&)>& afterFrame = {});

}  // namespace App
