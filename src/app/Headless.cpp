#include "app/Headless.h"

#include <chrono>
#include <cstdio>

#include "app/FrameStats.h"

namespace App {

uint64_t DefaultFrameLimit(uint64_t lastScriptedFrame) { return lastScriptedFrame > 0 ? lastScriptedFrame + 120 : 600; }

int RunHeadless(Platform::World& world, const Options& options, uint64_t frameLimit,
                const std::function<bool(Platform::World&)>& afterFrame) {
  using Clock = std::chrono::steady_clock;
  const float dt = options.fixedDt > 0.0f ? options.fixedDt : 1.0f / 60.0f;
  FrameStats stats;
  for (uint64_t i = 0; i < frameLimit; ++i) {
    const auto start = Clock::now();
    world.Frame(dt);
    if (options.frameTimes) {
      // Nothing is drawn: the whole frame is the game's logic.
      Platform::FrameTiming t;
      t.worldMilliseconds = t.logicMilliseconds = t.frameMilliseconds =
          std::chrono::duration<float, std::milli>(Clock::now() - start).count();
      stats.Add(t);
    }
    if (afterFrame && !afterFrame(world)) break;
    if (world.GetInput().GetKeyDown(Platform::Key::Escape)) {
      world.GetLog().Info("quit");
      break;
    }
  }
  if (options.frameTimes) std::printf("%s\n", stats.Summary().c_str());
  // In the browser the page waits for the game's state to know that it ran.
  PublishPageState(world, stats, false);
  return 0;
}

}  // namespace App
