/*
 * Maps quality steps to settings and names, and picks a step from frame times. AddFrame skips
 * settling frames, gathers the rest into a window, and judges the window's median against the
 * budget. Verdicts add up in overFor_ or fittingFor_, each clearing the other, until Change moves
 * one step and restarts the measuring.
 */
#include "platform/render/RenderQuality.h"

#include <algorithm>

namespace Platform {

QualityLevel QualityLevelOf(Quality q) {
  switch (q) {
    case Quality::Low: return {Quality::Low, 1, 512, 1, 0.6f};
    case Quality::Medium: return {Quality::Medium, 1, 1024, 4, 0.8f};
    case Quality::High: break;
  }
  return {Quality::High, 4, 2048, 16, 1.0f};
}

const char* QualityName(Quality q) {
  switch (q) {
    case Quality::Low: return "low";
    case Quality::Medium: return "medium";
    case Quality::High: break;
  }
  return "high";
}

// Matches against QualityName, so both directions share one spelling; case matters.
std::optional<Quality> ParseQuality(std::string_view name) {
  for (Quality q : {Quality::Low, Quality::Medium, Quality::High})
    if (name == QualityName(q)) return q;
  return std::nullopt;
}

AutoQuality::AutoQuality() : AutoQuality(Settings{}) {}

AutoQuality::AutoQuality(Settings settings, Quality start) : settings_(settings), current_(start) {
  window_.reserve(static_cast<size_t>(std::max(settings_.windowFrames, 1)) * 4);
}

// Keeps elapsed_, failures_ and judgedAt_, so neither the quick start phase nor the back-off
// begins again.
void AutoQuality::Change(Quality to) {
  current_ = to;
  settle_ = 0.0f;
  window_.clear();
  windowTime_ = 0.0f;
  fittingFor_ = 0.0f;
  overFor_ = 0.0f;
  sinceChange_ = 0.0f;
}

bool AutoQuality::AddFrame(float seconds) {
  // Written as a negation so that NaN is rejected along with zero and negative times.
  if (!(seconds > 0.0f)) return false;
  elapsed_ += seconds;
  sinceChange_ += seconds;
  if (settle_ < settings_.settleSeconds) {
    settle_ += seconds;
    return false;
  }
  window_.push_back(seconds);
  windowTime_ += seconds;
  // At 60 fps the time limit decides, after about 30 frames; at 10 fps the count does, since 0.5 s
  // holds only 5 of the 8 frames.
  if (static_cast<int>(window_.size()) < settings_.windowFrames || windowTime_ < settings_.windowSeconds) return false;

  // The median: a single hitch (a level being built, a page fault) is not a verdict.
  const auto mid = window_.begin() + static_cast<std::ptrdiff_t>(window_.size() / 2);
  std::nth_element(window_.begin(), mid, window_.end());
  lastMedian_ = *mid;
  judgedAt_[static_cast<int>(current_)] = lastMedian_;
  const float judged = windowTime_;
  window_.clear();
  windowTime_ = 0.0f;

  const float budget = settings_.budgetSeconds;
  // Past the first seconds a steady scene keeps its step: only a lasting change, once a minute at most.
  const bool steady = elapsed_ >= settings_.startupSeconds;
  const bool mayChange = !steady || sinceChange_ >= settings_.steadyGapSeconds;
  // With the defaults, over 18.3 ms is too slow and under 10 ms leaves room; between them only a
  // probe can step up.
  if (lastMedian_ > budget * settings_.overFactor) {
    fittingFor_ = 0.0f;
    overFor_ += judged;
    if (steady && (overFor_ < settings_.sustainSeconds || !mayChange)) return false;
    // A step up that did not hold: wait twice as long before the next try.
    if (justStepped_) failures_ = std::min(failures_ + 1, 16);
    justStepped_ = false;
    if (current_ == Quality::Low) return false;
    Change(static_cast<Quality>(static_cast<int>(current_) - 1));
    return true;
  }
  justStepped_ = false;
  overFor_ = 0.0f;
  fittingFor_ += judged;
  if (current_ == Quality::High || !mayChange) return false;
  // The default room wait runs 1, 2, 4, 8 s and so on up to 120 s; capping failures_ at 16 keeps
  // the shift in range.
  const float backoff = static_cast<float>(1 << failures_);
  const float roomWait = std::min(settings_.roomSeconds * backoff, settings_.maxWaitSeconds);
  const bool room = lastMedian_ < budget * settings_.roomFactor &&
                    fittingFor_ >= (steady ? std::max(roomWait, settings_.sustainSeconds) : roomWait);
  const Quality next = static_cast<Quality>(static_cast<int>(current_) + 1);
  // A step never judged holds 0 and passes; one judged at 40 ms exceeds the 33.3 ms limit and is
  // not probed.
  const bool probe = !steady && fittingFor_ >= std::min(settings_.probeSeconds * backoff, settings_.maxWaitSeconds) &&
                     judgedAt_[static_cast<int>(next)] <= budget * settings_.probeRefuseFactor;
  if (!room && !probe) return false;
  Change(next);
  justStepped_ = true;
  return true;
}

}  // namespace Platform
