/*
 * Drives the world with a fixed step per frame: fixedDt, or 1/60 s when that is not positive.
 * Reaching the limit and pressing Escape both return 0.
 */
#include "app/Headless.h"

namespace App {

uint64_t DefaultFrameLimit(uint64_t lastScriptedFrame) { return lastScriptedFrame > 0 ? lastScriptedFrame + 120 : 600; }

int RunHeadless(Platform::World& world, const Options& options, uint64_t frameLimit) {
  const float dt = options.fixedDt > 0.0f ? options.fixedDt : 1.0f / 60.0f;
  for (uint64_t i = 0; i < frameLimit; ++i) {
    world.Frame(dt);
    if (world.GetInput().GetKeyDown(Platform::Key::Escape)) {
      world.GetLog().Info("quit");
      break;
    }
  }
  return 0;
}

}  // namespace App
