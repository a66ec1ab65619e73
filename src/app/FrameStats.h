#pragma once
#include <cstdint>
#include <string>

#include "platform/app/Window.h"

namespace Platform {
class World;
struct SilhouetteCount;
}  // namespace Platform

namespace App {

/// Durations of a windowed run's frames, summed for means: the closing line natively, the page's state
/// in the browser. The first frames (scene warm-up, first GL use) are left out.
class FrameStats {
 public:
  void Add(const Platform::FrameTiming& t);
  uint64_t Frames() const { return frames_; }
  double MeanLogicMilliseconds() const { return frames_ ? logic_ / double(frames_) : 0.0; }
  double MeanRenderMilliseconds() const { return frames_ ? render_ / double(frames_) : 0.0; }
  double MeanFrameMilliseconds() const { return frames_ ? frame_ / double(frames_) : 0.0; }
  float MaxLogicMilliseconds() const { return maxLogic_; }
  /// "frame times over N frames: logic X ms (max M), render Y ms, frame Z ms (means)"; headless, only the logic.
  std::string Summary() const;

 private:
  static constexpr int kWarmUpFrames = 10;
  int seen_ = 0;
  uint64_t frames_ = 0;
  double logic_ = 0, render_ = 0, frame_ = 0;
  float maxLogic_ = 0;
};

/// "character over N frames: behind something in P % (shown as its silhouette), wholly hidden in H %, lost
/// in L %": lost is neither lit nor silhouette, so the goal is 0.
std::string SilhouetteSummary(const Platform::SilhouetteCount& c);

/// In the browser: publishes the game as the page's window.dustopolis object, for the page and its
/// tests: {frame, time (game seconds), state, level (as the player sees it: 1 is the first), score,
/// running, screen: [w, h] (pixels), quality (the render step), frames (timed), logicMs, renderMs, frameMs, maxLogicMs
/// (means over the timed frames), firstFrameMs (page clock at the first publication)}. Does nothing natively.
void PublishPageState(Platform::World& world, const FrameStats& stats, bool running);

}  // namespace App
