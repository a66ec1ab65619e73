#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/System.h"
#include "platform/core/World.h"
#include "platform/math/Color.h"
#include "platform/reactive/Subject.h"

namespace Platform {

/// What the mediation SDK found about the consent rules of the user's region.
enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };

/// The SDK's configuration as its initialisation-finished event hands it over.
struct AdSdkConfiguration {
  ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

/// Where a banner sits on the screen.
enum class BannerPosition {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};

/// The two full-screen ad kinds.
enum class AdFormat { Interstitial = 0, Rewarded = 1 };

/// A reward a rewarded ad grants (the SDK's label and amount).
struct AdReward {
  std::string label;
  int amount = 0;
};

/// Payload of the ad events that name only the ad unit (loaded, displayed, hidden).
struct AdInfo {
  std::string adUnitId;
};

/// Payload of the failure events (load failed, failed to display): the unit and the SDK's error code.
struct AdErrorInfo {
  std::string adUnitId;
  int errorCode = 0;
};

/// Payload of the reward event.
struct AdRewardInfo {
  std::string adUnitId;
  AdReward reward;
};

/// The events of one full-screen ad kind, raised on the frame-loop thread only.
struct AdUnitEvents {
  Subject<AdInfo> onLoaded;
  Subject<AdErrorInfo> onLoadFailed;
  Subject<AdErrorInfo> onFailedToDisplay;
  Subject<AdInfo> onDisplayed;
  Subject<AdInfo> onHidden;
  /// Rewarded ads only.
  Subject<AdRewardInfo> onReceivedReward;
};

/// One SDK event as a bridge posts it from whatever thread the SDK raised it on.
struct AdSdkEvent {
  enum class Kind { SdkInitialized, Loaded, LoadFailed, FailedToDisplay, Displayed, Hidden, ReceivedReward };
  Kind kind = Kind::SdkInitialized;
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  int errorCode = 0;
  AdReward reward;
  AdSdkConfiguration configuration;

  static AdSdkEvent Initialized(AdSdkConfiguration configuration);
  static AdSdkEvent Unit(Kind kind, AdFormat format, std::string adUnitId, int errorCode = 0);
  static AdSdkEvent Reward(std::string adUnitId, AdReward reward);
};

/// The advertising mediation SDK as the game reaches it through the world (`world.Get<AdMediationSdk>()`).
/// Shaped like a mobile SDK's C bridge: every call takes plain strings and returns at once; what the SDK
/// does later comes back as events. A platform bridge implements the calls and posts the SDK's events
/// with Post from any thread; they are queued and delivered on the frame-loop thread at the frame's
/// platform-events point (right after input), in the order they were posted. Handlers therefore never
/// run on another thread and never inside a call into the SDK.
class AdMediationSdk : public System {
 public:
  explicit AdMediationSdk(World& world) : world_(world) {}
  ~AdMediationSdk() override = default;

  /// True where the host (the web page) holds the ad settings: the game then passes no keys or unit
  /// ids of its own (see GameAdManager::Initialize).
  virtual bool TakesSettingsFromHost() const { return false; }
  /// The key that identifies the app to the SDK. Never logged.
  virtual void SetSdkKey(std::string_view sdkKey) = 0;
  /// Starts initialisation; the SDK answers with the initialisation-finished event. adUnitIds may name
  /// units to prepare early (empty: none).
  virtual void InitializeSdk(const std::vector<std::string>& adUnitIds = {}) = 0;
  virtual void SetHasUserConsent(bool hasUserConsent) = 0;
  virtual bool HasUserConsent() const = 0;
  /// Opens the SDK's own screen for checking the mediation networks.
  virtual void ShowMediationDebugger() = 0;

  virtual void LoadInterstitial(std::string_view adUnitId) = 0;
  virtual bool IsInterstitialReady(std::string_view adUnitId) = 0;
  /// placement and customData may be empty.
  virtual void ShowInterstitial(std::string_view adUnitId, std::string_view placement, std::string_view customData) = 0;
  virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
  virtual bool IsRewardedAdReady(std::string_view adUnitId) = 0;
  virtual void ShowRewardedAd(std::string_view adUnitId, std::string_view placement, std::string_view customData) = 0;

  virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(std::string_view adUnitId, const Color& color) = 0;
  virtual void ShowBanner(std::string_view adUnitId) = 0;
  virtual void HideBanner(std::string_view adUnitId) = 0;

  /// Frame-loop side: subscribe here. Subscriptions made during a delivery see the next event on.
  Subject<AdSdkConfiguration>& OnSdkInitialized() { return onSdkInitialized_; }
  AdUnitEvents& Interstitial() { return interstitial_; }
  AdUnitEvents& Rewarded() { return rewarded_; }

  /// Thread-safe: queues an SDK event for delivery on the frame loop.
  void Post(AdSdkEvent event);
  /// Delivers the queued events in order (the frame does this at FramePhase::PlatformEvents). Events
  /// posted while delivering wait for the next delivery. A handler that throws is reported in the
  /// world's error log and the other events are still delivered. Frame-loop thread only.
  void DeliverEvents();
  /// Events posted and not yet delivered.
  size_t PendingEventCount() const;

  void RunPhase(FramePhase phase, float deltaSeconds) override;
  World& GetWorld() const { return world_; }

 private:
  void Deliver(const AdSdkEvent& e);

  World& world_;
  Subject<AdSdkConfiguration> onSdkInitialized_;
  AdUnitEvents interstitial_;
  AdUnitEvents rewarded_;
  mutable std::mutex mutex_;
  std::vector<AdSdkEvent> queued_;      // guarded by mutex_
  std::vector<AdSdkEvent> delivering_;  // frame-loop thread only; kept to reuse its storage
};

/// Stable names for logs and panels.
const char* ToString(ConsentDialogState state);

}  // namespace Platform
