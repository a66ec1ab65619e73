#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// Fixed steps of picture quality, cheapest first.
enum class Quality { Low, Medium, High };

/// What one quality step sets in the renderer.
struct QualityLevel {
  Quality quality = Quality::High;
  /// Multisampling of the 3D scene (1 = off).
  int msaaSamples = 4;
  /// Side of the sun's shadow map in texels.
  int shadowMapSize = 2048;
  /// Shadow comparisons per pixel: 1 (one filtered tap), 4 (2×2) or 16 (4×4).
  int shadowTaps = 16;
  /// The 3D scene is drawn at this fraction of the window's size and scaled up; the UI stays sharp.
  float resolutionScale = 1.0f;
};

/// The settings of a step.
QualityLevel QualityLevelOf(Quality q);
/// "low", "medium", "high".
const char* QualityName(Quality q);
/// The step named "low", "medium" or "high"; nothing for any other text.
std::optional<Quality> ParseQuality(std::string_view name);

/// Picks the quality step from measured frame times: starts high, steps down after a warm-up while the
/// frames do not fit the budget, and steps back up when they fit with room to spare (or, where a
/// synchronised display hides the room, after they have fitted for a while; a step up that fails makes
/// the next try wait twice as long). That search is quick only in the first seconds: afterwards a change
/// of step (and of the resolution scale, which shows) waits for a change in frame time that lasts, and
/// comes at most once a minute.
class AutoQuality {
 public:
  struct Settings {
    /// The frame time to fit, in seconds.
    float budgetSeconds = 1.0f / 60.0f;
    /// Frames right after the start or a change are not measured (uploads, shader builds).
    float settleSeconds = 0.5f;
    /// A verdict needs at least this much measured time and this many frames.
    float windowSeconds = 0.5f;
    int windowFrames = 8;
    /// A median above budget × overFactor does not fit.
    float overFactor = 1.1f;
    /// A median below budget × roomFactor leaves room: after roomSeconds of such frames, step up.
    float roomFactor = 0.6f;
    float roomSeconds = 1.0f;
    /// Fitting frames this long try the next step up even without visible room.
    float probeSeconds = 8.0f;
    /// Each failed step up doubles both waits, up to this.
    float maxWaitSeconds = 120.0f;
    /// A step whose frames were once judged slower than budget × this (under 30 fps) is not tried again
    /// without visible room: each try would stutter for a second.
    float probeRefuseFactor = 2.0f;
    /// Measured time in which the step is searched for quickly, as above.
    float startupSeconds = 10.0f;
    /// After it: a verdict (over budget, or room to spare) must hold this long to change the step,
    float sustainSeconds = 4.0f;
    /// and two changes are at least this far apart. No step up is tried without visible room then.
    float steadyGapSeconds = 60.0f;
  };

  AutoQuality();
  explicit AutoQuality(Settings settings, Quality start = Quality::High);

  /// Feeds one frame's real duration; true when the step changed (read Current()).
  bool AddFrame(float seconds);
  Quality Current() const { return current_; }
  /// Median of the last judged window, in seconds (0 before the first).
  float LastMedianSeconds() const { return lastMedian_; }

 private:
  void Change(Quality to);

  Settings settings_;
  Quality current_;
  float settle_ = 0.0f;
  std::vector<float> window_;
  float windowTime_ = 0.0f;
  float fittingFor_ = 0.0f;
  float overFor_ = 0.0f;      // over budget without a break
  float elapsed_ = 0.0f;      // measured since the start
  float sinceChange_ = 0.0f;  // measured since the last change
  int failures_ = 0;          // step ups that had to be taken back
  bool justStepped_ = false;  // the step was raised and not yet judged
  float lastMedian_ = 0.0f;
  float judgedAt_[static_cast<int>(Quality::High) + 1] = {};  // the last median judged at each step (0: never run)
};

}  // namespace Platform
