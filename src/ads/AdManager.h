#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdSdkWrapperBase.h"
#include "platform/reactive/Subject.h"

namespace Platform {
class World;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace Platform

namespace Moxel {

/// The ad-state machine: at most one full-screen ad at a time, begin and end reports to the caller,
/// reloads after every display and delayed retries after failed loads, a cached rewarded readiness,
/// banner and debugger forwarding, and the attribution connect. A plain object owned by the ad policy.
/// Never throws: operations return an ErrorType; anomalies are raised on onError and written to the
/// world's error log. Frame-loop thread only.
class AdManager {
 public:
  enum class StateType {
    NotInitialized = 0,
    Initializing = 1,
    NotStarted = 2,
    Idle = 3,
    WaitingInterstitial = 4,
    PlayingInterstitial = 5,
    WaitingRewarded = 6,
    PlayingRewarded = 7,
  };
  enum class ErrorType {
    None = 0,
    NotInitiailized = 1,
    SdkNotReady = 2,
    NotStarted = 3,
    AlreadyPlaying = 4,
    NotLoaded = 5,
    InterstitialLoadFailed = 6,
    RewardedLoadFailed = 7,
    InterstitialDisplayFailed = 8,
    RewardedDisplayFailed = 9,
    Skipped = 10,
    Timeout = 11,
    Unknown = 12,
  };
  using BeginCallback = std::function<void()>;
  using EndCallback = std::function<void(ErrorType)>;

  explicit AdManager(Platform::World& world);
  ~AdManager();
  AdManager(const AdManager&) = delete;
  AdManager& operator=(const AdManager&) = delete;

  /// A wrapper over the real SDK (which starts initialising at once); state Initializing. A second call
  /// replaces the wrapper.
  void Initialize(const std::string& sdkKey, const std::string& interstitialUnitId, const std::string& rewardedUnitId,
                  const std::string& bannerUnitId, const std::string& attributionApiKey);
  /// The simulation, its overlay under parentTransform; state Initializing.
  void InitializeDummy(Platform::Transform* parentTransform, bool needsGdprConsent);
  ErrorType Start();
  /// onBegin when the ad is on screen, onEnd with how it ended (at once when refused); both may be empty.
  ErrorType ShowInterstitial(BeginCallback onBegin, EndCallback onEnd);
  ErrorType ShowRewarded(BeginCallback onBegin, EndCallback onEnd);
  ErrorType StartBanner();
  ErrorType HideBanner();
  ErrorType ShowMediationDebugger();
  /// The host's time limit ran out for the ad in progress.
  void OnTimeout();
  /// The app is back in the foreground: connects the attribution SDK again.
  void OnApplicationResume();
  /// Once per frame: delayed loads, the readiness fetch timer, the wrapper's step (unscaled time).
  void Update();

  StateType State() const { return state; }
  ErrorType LastError() const { return lastError; }
  /// A wrapper exists and its SDK is ready (the simulation may draw a random number to tell).
  bool SdkReady();
  /// Idle and the wrapper has an interstitial ready (not cached).
  bool InterstitialReady();
  /// Cached: the wrapper is asked at most once per rewardedReadyFetchInterval.
  bool RewardedReady();
  /// Empty without a wrapper or before its SDK is ready.
  std::optional<bool> NeedsGdprConsent();
  /// Raised with the full text of every anomaly report.
  Platform::Subject<std::string>& onError() { return onErrorSubject; }

  // Read-only views for the dev overlay and tests (they never ask the wrapper or change a timer).
  AdSdkWrapperBase* Wrapper() const { return sdkWrapper.get(); }
  float InterstitialDelayedLoadTimer() const { return interstitialDelayedLoadTimer; }
  float RewardedDelayedLoadTimer() const { return rewardedDelayedLoadTimer; }
  float RewardedReadyFetchTimer() const { return rewardedReadyFetchTimer; }
  bool RewardedReadyCached() const { return rewardedReadyCached; }
  int TimeoutCount() const { return timeoutCount; }
  int LoadFailCount() const { return loadFailCount; }
  bool BannerVisible() const { return bannerVisible; }

  /// What a running game's save holds of the machine (the callbacks of an ad in progress it cannot).
  struct Progress {
    int state = 0;
    int lastError = 0;
    float interstitialDelayedLoadTimer = 0.0f;
    float rewardedDelayedLoadTimer = 0.0f;
    bool rewardedReadyCached = false;
    float rewardedReadyFetchTimer = 0.0f;
    bool bannerVisible = false;
    bool lastRewardedReceived = false;
    int timeoutCount = 0;
    int loadFailCount = 0;
    static void Describe(Platform::TypeBuilder<Progress>& t);
  };
  Progress SavedProgress() const;
  /// Takes up a saved progress, after the wrapper was made again (Initialize, InitializeDummy).
  void Resume(const Progress& p);

  static constexpr float rewardedReadyFetchInterval = 1.0f;
  /// 0 below 1, else 10 to the power ceil(log10 x).
  static int CeilToLog10(int x);

 private:
  static constexpr float kNoLoad = std::numeric_limits<float>::max();
  AdSdkWrapperBase::Callbacks BoundCallbacks();
  void ReplaceWrapper(std::unique_ptr<AdSdkWrapperBase> wrapper);
  void ConnectAttribution();
  void LoadInterstitial();
  void LoadRewarded();
  void DelayLoadInterstitial(float seconds) { interstitialDelayedLoadTimer = seconds; }
  void DelayLoadRewarded(float seconds) { rewardedDelayedLoadTimer = seconds; }
  bool IsDisconnected() const;
  void OnError(const std::string& message);
  ErrorType Fail(const char* prefix, ErrorType error);
  ErrorType RefuseShow(const char* prefix, ErrorType error, const EndCallback& onEnd);
  /// What differs between the two full-screen kinds.
  struct FullScreenKind {
    const char* name;  // "ShowInterstitial", the start of its log and report texts
    StateType waiting;
    bool (AdSdkWrapperBase::*ready)();
    void (AdSdkWrapperBase::*show)();
  };
  ErrorType ShowFullScreen(const FullScreenKind& kind, BeginCallback onBegin, EndCallback onEnd);
  /// The error of a banner or debugger request outside Idle..PlayingRewarded.
  ErrorType OutOfServiceError() const;
  void ReportUnexpected(const char* prefix, StateType expected);
  void End(ErrorType result);

  void OnInterstitialLoadFailed();
  void OnInterstitialFailedToDisplay();
  void OnInterstitialDisplayed();
  void OnInterstitialHidden();
  void OnRewardedLoadFailed();
  void OnRewardedFailedToDisplay();
  void OnRewardedDisplayed();
  void OnRewardedReceivedReward();
  void OnRewardedHidden();

  Platform::World& world;
  StateType state = StateType::NotInitialized;
  ErrorType lastError = ErrorType::None;
  Platform::Subject<std::string> onErrorSubject;
  std::unique_ptr<AdSdkWrapperBase> sdkWrapper;
  uint32_t wrapperGeneration = 0;
  std::string attributionApiKey;
  float interstitialDelayedLoadTimer = kNoLoad;
  float rewardedDelayedLoadTimer = kNoLoad;
  bool rewardedReadyCached = false;
  float rewardedReadyFetchTimer = 0.0f;
  BeginCallback onBegin;
  EndCallback onEnd;
  bool bannerVisible = false;
  bool lastRewardedReceived = false;
  int timeoutCount = 0;
  int loadFailCount = 0;
  // A replaced wrapper may be the one whose callback is running; it is freed at the next Update.
  std::vector<std::unique_ptr<AdSdkWrapperBase>> retiredWrappers;
};

const char* ToString(AdManager::StateType state);
const char* ToString(AdManager::ErrorType error);

}  // namespace Moxel
