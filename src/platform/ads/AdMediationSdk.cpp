/*
 * Carries ad SDK events from the posting threads to the frame loop through two buffers. Post
 * appends to queued_ under the mutex; at the PlatformEvents phase RunPhase calls DeliverEvents,
 * which swaps that buffer with the empty delivering_ and walks it unlocked. Deliver then turns
 * each event into the payload its Subject expects. The static builders fill just the fields that
 * their kind of event uses.
 */
#include "platform/ads/AdMediationSdk.h"

#include <exception>
#include <utility>

namespace Platform {

AdSdkEvent AdSdkEvent::Initialized(AdSdkConfiguration configuration) {
  AdSdkEvent e;
  e.kind = Kind::SdkInitialized;
  e.configuration = configuration;
  return e;
}

AdSdkEvent AdSdkEvent::Unit(Kind kind, AdFormat format, std::string adUnitId, int errorCode) {
  AdSdkEvent e;
  e.kind = kind;
  e.format = format;
  e.adUnitId = std::move(adUnitId);
  e.errorCode = errorCode;
  return e;
}

AdSdkEvent AdSdkEvent::Reward(std::string adUnitId, AdReward reward) {
  AdSdkEvent e;
  e.kind = Kind::ReceivedReward;
  // Fixed here because Deliver picks the Subject group by format, and the default would send the
  // reward to the interstitial one.
  e.format = AdFormat::Rewarded;
  e.adUnitId = std::move(adUnitId);
  e.reward = std::move(reward);
  return e;
}

void AdMediationSdk::Post(AdSdkEvent event) {
  std::lock_guard<std::mutex> lock(mutex_);
  queued_.push_back(std::move(event));
}

size_t AdMediationSdk::PendingEventCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queued_.size();
}

void AdMediationSdk::DeliverEvents() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queued_.empty()) return;
    // Swapping keeps both buffers' storage, so a steady stream of events does not allocate per frame,
    // and the lock is never held while handlers run (they may call the SDK, which may post again).
    delivering_.swap(queued_);
  }
  for (const AdSdkEvent& e : delivering_) {
    // The try sits inside the loop so that a failing handler costs only its own event's remaining
    // work, not the events behind it.
    try {
      Deliver(e);
    } catch (const std::exception& failure) {
      world_.GetLog().Error(std::string("ad SDK event handler failed: ") + failure.what());
    }
  }
  // Must be empty before the next swap, or events already delivered would return to queued_ and be
  // raised again.
  delivering_.clear();
}

void AdMediationSdk::Deliver(const AdSdkEvent& e) {
  // An SdkInitialized event carries the default format, so a group is picked for it too but not
  // used.
  AdUnitEvents& unit = e.format == AdFormat::Interstitial ? interstitial_ : rewarded_;
  switch (e.kind) {
    case AdSdkEvent::Kind::SdkInitialized: onSdkInitialized_.OnNext(e.configuration); break;
    case AdSdkEvent::Kind::Loaded: unit.onLoaded.OnNext(AdInfo{e.adUnitId}); break;
    case AdSdkEvent::Kind::LoadFailed: unit.onLoadFailed.OnNext(AdErrorInfo{e.adUnitId, e.errorCode}); break;
    case AdSdkEvent::Kind::FailedToDisplay: unit.onFailedToDisplay.OnNext(AdErrorInfo{e.adUnitId, e.errorCode}); break;
    case AdSdkEvent::Kind::Displayed: unit.onDisplayed.OnNext(AdInfo{e.adUnitId}); break;
    case AdSdkEvent::Kind::Hidden: unit.onHidden.OnNext(AdInfo{e.adUnitId}); break;
    case AdSdkEvent::Kind::ReceivedReward: unit.onReceivedReward.OnNext(AdRewardInfo{e.adUnitId, e.reward}); break;
  }
}

void AdMediationSdk::RunPhase(FramePhase phase, float /*deltaSeconds*/) {
  if (phase == FramePhase::PlatformEvents) DeliverEvents();
}

const char* ToString(ConsentDialogState state) {
  switch (state) {
    case ConsentDialogState::Unknown: return "Unknown";
    case ConsentDialogState::Applies: return "Applies";
    case ConsentDialogState::DoesNotApply: return "DoesNotApply";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Unknown";
}

}  // namespace Platform
