#pragma once
#include <chrono>
#include <cstdint>

namespace Platform {

/// Frame time of one world: scaled and unscaled delta, time scale, the fixed step and the wall clock.
class Time {
 public:
  /// Scaled seconds of the current frame (or of the fixed step while fixed hooks run).
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
  /// Fixed step in scaled seconds; default 0.02.
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0.0f ? s : fixedDeltaTime_; }
  /// Scaled seconds since the world started.
  double TimeSinceStart() const { return time_; }
  double UnscaledTimeSinceStart() const { return unscaledTime_; }
  uint64_t FrameCount() const { return frameCount_; }
  /// Upper bound on the scaled frame delta, so a stall does not run hundreds of fixed steps.
  void SetMaximumDeltaTime(float s) { maximumDeltaTime_ = s; }
  /// Seconds since the Unix epoch, from the system clock.
  static double WallClock();

  /// Starts a frame of rawSeconds real time; returns the number of fixed steps to run.
  int BeginFrame(float rawSeconds);
  void BeginFixedStep() { inFixedStep_ = true; }
  void EndFixedStep() { inFixedStep_ = false; }
  bool InFixedStep() const { return inFixedStep_; }

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedAccumulator_ = 0.0;
  uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace Platform
