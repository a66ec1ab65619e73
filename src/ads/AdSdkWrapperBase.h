#pragma once
#include <functional>
#include <optional>

namespace Moxel {

/// The replaceable layer between the ad-state machine and the mediation SDK: one interstitial, one
/// rewarded and one banner unit. A plain object, owned and called only by the AdManager that made it.
class AdSdkWrapperBase {
 public:
  /// What the wrapper reports, each a parameterless callback that may be empty (then it is a no-op).
  /// Unit ids, error codes and rewards are dropped at this layer.
  struct Callbacks {
    std::function<void()> OnInterstitialLoadFailed;
    std::function<void()> OnInterstitialFailedToDisplay;
    std::function<void()> OnInterstitialDisplayed;
    std::function<void()> OnInterstitialHidden;
    std::function<void()> OnRewardedLoadFailed;
    std::function<void()> OnRewardedFailedToDisplay;
    std::function<void()> OnRewardedDisplayed;
    std::function<void()> OnRewardedReceivedReward;
    std::function<void()> OnRewardedHidden;
  };

  explicit AdSdkWrapperBase(Callbacks callbacks) : callbacks(std::move(callbacks)) {}
  virtual ~AdSdkWrapperBase() = default;
  AdSdkWrapperBase(const AdSdkWrapperBase&) = delete;
  AdSdkWrapperBase& operator=(const AdSdkWrapperBase&) = delete;

  /// Begins ad service once the SDK is ready: applies consent and sets up the ad units.
  virtual void Start() = 0;
  /// Creates and shows the banner; the owner ignores the result.
  virtual bool StartBanner() = 0;
  virtual void HideBanner() = 0;
  /// True once the SDK has finished initialising.
  virtual bool SdkReady() = 0;
  /// True: consent rules apply; false: they do not; empty: not known yet.
  virtual std::optional<bool> NeedsGdprConsent() = 0;
  virtual bool InterstitialReady() = 0;
  virtual bool RewardedReady() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void LoadRewarded() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewarded() = 0;
  /// Called once per frame while the ad service runs.
  virtual void Update() {}
  /// Opens the SDK's mediation debugging screen.
  virtual void ShowMediationDebugger() {}

 protected:
  static void Invoke(const std::function<void()>& callback) {
    if (callback) callback();
  }
  /// Copied at construction and never changed.
  const Callbacks callbacks;
};

}  // namespace Moxel
