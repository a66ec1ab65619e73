#include "platform/time/Time.h"

#include <algorithm>

namespace Platform {

int Time::BeginFrame(float rawSeconds) {
  rawSeconds = std::max(0.0f, rawSeconds);
  unscaledDeltaTime_ = rawSeconds;
  deltaTime_ = std::min(rawSeconds, maximumDeltaTime_) * timeScale_;
  time_ += deltaTime_;
  unscaledTime_ += rawSeconds;
  ++frameCount_;
  fixedAccumulator_ += deltaTime_;
  // A small tolerance keeps dt == fixed step from drifting into zero-or-two steps per frame.
  const double step = fixedDeltaTime_;
  int steps = 0;
  while (fixedAccumulator_ + 1e-7 >= step) {
    fixedAccumulator_ -= step;
    ++steps;
  }
  if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
  return steps;
}

double Time::WallClock() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace Platform
