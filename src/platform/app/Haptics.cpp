#include "platform/app/Haptics.h"

#include <memory>

#include "platform/core/World.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
// The page decides whether the browser can vibrate (dustopolis-phone.js); 0 means it cannot.
EM_JS(int, PageCanVibrate, (),
      { return globalThis.dustopolisPhone && globalThis.dustopolisPhone.canVibrate() ? 1 : 0; });
EM_JS(void, PageVibrate, (const int* pattern, int count), {
  if (globalThis.dustopolisPhone)
    globalThis.dustopolisPhone.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
});
}  // namespace
#endif

namespace Platform {

Haptics::Haptics(World& world) : world_(world) {
#ifdef __EMSCRIPTEN__
  if (PageCanVibrate())
    backend_ = [](const std::vector<int>& pattern) { PageVibrate(pattern.data(), static_cast<int>(pattern.size())); };
#endif
}

Haptics& Haptics::Of(World& world) {
  if (auto* h = world.Get<Haptics>()) return *h;
  return world.AddSystem(std::make_unique<Haptics>(world));
}

void Haptics::Tick() {
  if (!backend_ || !enabled_) return;
  // Real time: a paused or slowed game still feels one buzz per burst.
  const double now = world_.GetTime().UnscaledTimeSinceStart();
  const bool inBurst = now - lastTick_ < kTickGapSeconds;
  lastTick_ = now;
  if (inBurst) return;
  backend_({kTickMilliseconds});
}

void Haptics::Play(const std::vector<int>& pattern) {
  if (!backend_ || !enabled_ || pattern.empty()) return;
  backend_(pattern);
}

}  // namespace Platform
