#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdManager.h"
#include "ads/AdSdkWrapperDummy.h"
#include "ads/SingletonComponent.h"
#include "platform/reactive/Subject.h"
#include "platform/serialize/Value.h"

namespace Platform {
template <class T>
class TypeBuilder;
class Task;
}  // namespace Platform

namespace Moxel::HcAd {

namespace Secret {
class SecretConfig;
}

/// The game's side of the advertising layer, one per world and kept across scene loads: chooses the
/// simulation (development builds, the editor) or the real SDK, paces interstitials by a timer that runs
/// between plays, turns the state machine's ends into success flags, publishes rewarded availability,
/// starts the banner and drives the state machine every frame.
class GameAdManager : public SingletonComponent<GameAdManager> {
 public:
  GameAdManager();
  ~GameAdManager() override;
  static void Describe(Platform::TypeBuilder<GameAdManager>& t);

  /// What a running game's save holds of the ad layer: the pacing, the state machine and the
  /// simulation's loads. An ad on screen at the save is not held (its callers' callbacks cannot be).
  struct Progress {
    bool held = false;         // the one Instance() returns
    bool initialized = false;  // Initialize has made a wrapper
    bool emulateGdpr = false;
    bool waitingToStart = false;  // StartAdWhenReady is running
    float interstitialFrequency = 0.0f;
    float interstitialTimer = 0.0f;
    bool isInterstitialTimerEnabled = false;
    bool isBannerStarted = false;
    bool lastFrameRewardedAdReady = false;
    int adSkipLevelCount = -1;
    AdManager::Progress machine;
    AdSdkWrapperDummy::Progress simulation;
    static void Describe(Platform::TypeBuilder<Progress>& t);
  };

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  /// The simulation when the app identifier contains "dev" or in the editor (its overlay under this
  /// object), else the real SDK with the build's settings. dummyAdObject is not used. Initialising again
  /// replaces the wrapper; a request still in progress then ends with false.
  void Initialize(Platform::SceneObject* dummyAdObject, bool emulateGdpr);
  /// Feeds the pacing: the interstitial timer runs from each game end to the next game start; each
  /// level change resets the interval and tries the banner. Feeding again replaces the earlier streams.
  /// Resumed (a running game's save restored): the values the streams replay on subscribing were heard
  /// before the save, so they are not heard again.
  void InitializeStream(const Platform::Observable<Platform::Unit>& onGameStartStream,
                        const Platform::Observable<Platform::Unit>& onGameEndStream,
                        const Platform::Observable<int>& onLevelChangedStream, bool resumed = false);
  void SetInterstitialInterval(float second) { interstitialFrequency = second; }
  void ResetInterstitialTimer() { interstitialTimer = 0.0f; }
  /// No interstitial passes the interval until the timer is reset (by a normally ended ad, too).
  void disableAd();
  /// An interstitial if the interval has passed; onEnd(true) when it ran to a normal end, onEnd(false)
  /// otherwise (at once when refused). A request made while another is in progress gets onEnd(false)
  /// and leaves the first one alone.
  void ShowInterstitial(std::function<void()> onBegin, std::function<void(bool)> onEnd);
  /// A rewarded ad, without pacing; onEnd(true) only when the reward was granted.
  void ShowRewardedAd(std::string placement, std::function<void()> onBegin, std::function<void(bool)> onEnd);
  /// Checks readiness now and then once a frame, and starts the ad service once the SDK is ready.
  Platform::Task StartAdWhenReady();
  /// The wait going on (StartAdWhenReady); cleared when it starts the service.
  void SetWaitingToStart(bool waiting) { waitingToStart = waiting; }
  void StartAd();
  /// Starts the banner once per instance, when the SDK is ready.
  void TryStartBanner();
  void ShowMediationDebugger();
  /// The host's time limit for the ad in progress ran out.
  void OnTimeout();

  bool ready();
  bool rewardedReady();
  std::optional<bool> needsGdprConsent();
  int AdSkipLevelCount() const { return adSkipLevelCount; }
  /// The current availability at once, then every change (at most once a frame). Subscribers must not
  /// outlive this component.
  Platform::Observable<bool> RewardedAdReadyStream() { return rewardedAdReadySubject.AsObservable(); }

  // Read-only views for the dev overlay and tests.
  AdManager& Inner() { return *inner; }
  float InterstitialTimer() const { return interstitialTimer; }
  float InterstitialFrequency() const { return interstitialFrequency; }
  bool IsInterstitialTimerEnabled() const { return isInterstitialTimerEnabled; }
  bool IsBannerStarted() const { return isBannerStarted; }
  bool IsRequestInProgress() const { return requestInProgress; }
  const std::string& Placement() const { return adPlacement; }

 private:
  static float GetNextInterstitial(int level);
  void MakeWrapper(bool emulateGdpr);
  Progress SavedProgress() const;
  void RestoreProgress(const Progress& p) { restored = std::make_unique<Progress>(p); }
  void Resume(const Progress& p);
  void OnBegin();
  void OnEnd(AdManager::ErrorType error);
  /// A request that arrives while another is in progress: the state machine still hears it (and says
  /// it is busy), but its end goes only to this caller.
  static AdManager::EndCallback EndOnly(std::function<void(bool)> onEnd, Platform::Log& log);

  std::unique_ptr<Secret::SecretConfig> config;
  std::unique_ptr<AdManager> inner;
  std::function<void()> adBegin;
  std::function<void(bool)> adEnd;
  std::string adPlacement;
  float interstitialFrequency = 0.0f;
  float interstitialTimer = 0.0f;
  bool isInterstitialTimerEnabled = false;
  bool isBannerStarted = false;
  Platform::BehaviorSubject<bool> rewardedAdReadySubject{false};
  bool lastFrameRewardedAdReady = false;
  int adSkipLevelCount = -1;
  bool requestInProgress = false;
  Platform::CompositeDisposable streams;
  bool initialized = false;
  bool emulateGdpr = false;
  bool waitingToStart = false;
  bool hearingReplays = true;
  std::unique_ptr<Progress> restored;  // read before Awake made the machine
};

}  // namespace Moxel::HcAd
