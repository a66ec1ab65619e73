/*
 * Stands between the game and the ad state machine: it decides whether an interstitial is due,
 * passes requests to inner and turns the way they end into a bool for the caller. Awake creates
 * the machine, and Initialize or a restored save then gives it a wrapper. Update advances the
 * pacing timer, steps the machine and publishes rewarded availability, in that order. One request
 * at a time owns adBegin and adEnd, marked by requestInProgress, until OnEnd releases them.
 */
#include "ads/GameAdManager.h"

#include <limits>

#include "ads/AdsDevPanel.h"
#include "ads/SecretConfig.h"
#include "platform/ads/AdMediationSdk.h"
#include "platform/app/AppFacts.h"
#include "platform/math/FloatText.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/task/Task.h"

namespace Moxel::HcAd {

namespace {

// Resumed from a save, it asked already in the frame of the save.
Platform::Task WaitAndStart(Platform::Ref<GameAdManager> self, bool resumed) {
  // Skipping a frame avoids a second readiness query in the same frame; the simulation's SdkReady
  // takes a random draw on each query.
  if (resumed) co_await Platform::NextFrame();
  for (;;) {
    // Looked up again after every wait, since the manager may have been destroyed in between.
    GameAdManager* m = self.Get();
    if (!m) co_return;
    if (m->ready()) {
      // Cleared before the start, so a save made from here on does not resume the wait.
      m->SetWaitingToStart(false);
      m->StartAd();
      co_return;
    }
    co_await Platform::NextFrame();
  }
}

}  // namespace

GameAdManager::GameAdManager() = default;
// Defined here because the header only forward-declares SecretConfig, and unique_ptr needs the
// complete type to delete it.
GameAdManager::~GameAdManager() = default;

void GameAdManager::Describe(Platform::TypeBuilder<GameAdManager>& t) {
  t.Method("ShowMediationDebugger", &GameAdManager::ShowMediationDebugger)
      .Method("TryStartBanner", &GameAdManager::TryStartBanner)
      .Method("OnTimeout", &GameAdManager::OnTimeout)
      .Method("ResetInterstitialTimer", &GameAdManager::ResetInterstitialTimer)
      .Method("disableAd", &GameAdManager::disableAd)
      // Left out of the hash, which sees what it does in the generator and the overlay.
      .State("progress", &GameAdManager::SavedProgress, &GameAdManager::RestoreProgress)
      .LookOnly();
}

// A new member of Progress has to be added here, in SavedProgress and in Resume, or it is lost
// across a save.
void GameAdManager::Progress::Describe(Platform::TypeBuilder<Progress>& t) {
  t.Field("held", &Progress::held)
      .Field("initialized", &Progress::initialized)
      .Field("emulateGdpr", &Progress::emulateGdpr)
      .Field("waitingToStart", &Progress::waitingToStart)
      .Field("interstitialFrequency", &Progress::interstitialFrequency)
      .Field("interstitialTimer", &Progress::interstitialTimer)
      .Field("isInterstitialTimerEnabled", &Progress::isInterstitialTimerEnabled)
      .Field("isBannerStarted", &Progress::isBannerStarted)
      .Field("lastFrameRewardedAdReady", &Progress::lastFrameRewardedAdReady)
      .Field("adSkipLevelCount", &Progress::adSkipLevelCount)
      .AtLeast(-1)
      .Field("machine", &Progress::machine)
      .Field("simulation", &Progress::simulation);
}

void GameAdManager::Awake() {
  inner = std::make_unique<AdManager>(GetWorld());
  config = Secret::SecretConfigRegistry::Of(GetWorld()).Create();
  AddAdsDevPanel(*this);
  // Resume uses both the machine and the settings, so it has to come after they are created.
  if (restored) Resume(*restored);
  restored.reset();
}

GameAdManager::Progress GameAdManager::SavedProgress() const {
  Progress p;
  p.held = Existing() == this;
  p.initialized = initialized;
  p.emulateGdpr = emulateGdpr;
  p.waitingToStart = waitingToStart;
  p.interstitialFrequency = interstitialFrequency;
  p.interstitialTimer = interstitialTimer;
  p.isInterstitialTimerEnabled = isInterstitialTimerEnabled;
  p.isBannerStarted = isBannerStarted;
  p.lastFrameRewardedAdReady = lastFrameRewardedAdReady;
  p.adSkipLevelCount = adSkipLevelCount;
  if (inner) {
    p.machine = inner->SavedProgress();
    // With the real SDK the cast gives null and the simulation part keeps its defaults; Resume
    // skips it by the same test.
    if (const auto* simulation = dynamic_cast<const AdSdkWrapperDummy*>(inner->Wrapper()))
      p.simulation = simulation->SavedProgress();
  }
  return p;
}

// The order matters: the wrapper must exist before the simulation's progress can be handed to it.
void GameAdManager::Resume(const Progress& p) {
  if (p.held) TakeSlot();
  if (p.initialized) MakeWrapper(p.emulateGdpr);
  inner->Resume(p.machine);
  if (auto* simulation = dynamic_cast<AdSdkWrapperDummy*>(inner->Wrapper())) simulation->Resume(p.simulation);
  interstitialFrequency = p.interstitialFrequency;
  interstitialTimer = p.interstitialTimer;
  isInterstitialTimerEnabled = p.isInterstitialTimerEnabled;
  isBannerStarted = p.isBannerStarted;
  lastFrameRewardedAdReady = p.lastFrameRewardedAdReady;
  // Update publishes only when the value differs from lastFrameRewardedAdReady, so without this a
  // restored true would not reach the subject until availability changed again.
  rewardedAdReadySubject.OnNext(lastFrameRewardedAdReady);
  adSkipLevelCount = p.adSkipLevelCount;
  if (p.waitingToStart) {
    waitingToStart = true;
    WaitAndStart(this, true).Forget(*this);
  }
}

// The subscriptions capture this, so they must end with the component.
void GameAdManager::OnDestroy() { streams.Dispose(); }

void GameAdManager::Initialize(Platform::SceneObject* /*dummyAdObject*/, bool emulateGdpr) {
  if (requestInProgress) {
    // The state machine forgets the ad in progress when it gets a new wrapper; its caller must not wait.
    OnEnd(AdManager::ErrorType::NotInitiailized);
  }
  MakeWrapper(emulateGdpr);
}

void GameAdManager::MakeWrapper(bool emulateGdpr) {
  initialized = true;
  this->emulateGdpr = emulateGdpr;
  Platform::World& world = GetWorld();
  if (Platform::AppFacts::Of(world).Identifier().find("dev") != std::string::npos || world.IsEditor()) {
    inner->InitializeDummy(&GetTransform(), emulateGdpr);
    return;
  }
  world.GetLog().Info("#AD# initializing the advertising SDK");
  auto* sdk = world.Get<Platform::AdMediationSdk>();
  if (sdk && sdk->TakesSettingsFromHost()) {
    // The host names the publisher; the unit ids only label the two kinds of break. No banner.
    inner->Initialize("host", "between-levels", "reward", "", "");
    return;
  }
  inner->Initialize(config->sdkKey(), config->interstitialAdUnitId(), config->rewardedAdUnitId(),
                    config->bannerAdUnitId(), config->attributionApiKey());
}

void GameAdManager::InitializeStream(const Platform::Observable<Platform::Unit>& onGameStartStream,
                                     const Platform::Observable<Platform::Unit>& onGameEndStream,
                                     const Platform::Observable<int>& onLevelChangedStream, bool resumed) {
  streams.Clear();
  // A stream that replays its latest value does so inside Subscribe. When resumed, the flag is
  // false for just that time, so a replay cannot overwrite the restored timer switch and interval
  // or try the banner. It is raised again at the end of this method.
  hearingReplays = !resumed;
  streams.Add(onGameEndStream.Subscribe([this](const Platform::Unit&) {
    if (hearingReplays) isInterstitialTimerEnabled = true;
  }));
  streams.Add(onGameStartStream.Subscribe([this](const Platform::Unit&) {
    if (hearingReplays) isInterstitialTimerEnabled = false;
  }));
  streams.Add(onLevelChangedStream.Subscribe([this](const int& level) {
    if (!hearingReplays) return;
    interstitialFrequency = GetNextInterstitial(level);
    TryStartBanner();
  }));
  hearingReplays = true;
}

// The level has no effect: every level change heard sets the interval to 1 second, replacing one
// given by SetInterstitialInterval.
float GameAdManager::GetNextInterstitial(int /*level*/) { return 1.0f; }

// Near the lowest float a frame's time is too small to change the value, so a running timer does
// not climb back up.
void GameAdManager::disableAd() { interstitialTimer = -std::numeric_limits<float>::max(); }

void GameAdManager::Update() {
  if (isInterstitialTimerEnabled) interstitialTimer += GetWorld().GetTime().DeltaTime();
  inner->Update();
  // Read after the machine's step, so a change made in that step is published in the same frame.
  // Starting from false, the readings false, true, true, false publish only true and then false.
  const bool r = inner->RewardedReady();
  if (r != lastFrameRewardedAdReady) rewardedAdReadySubject.OnNext(r);
  lastFrameRewardedAdReady = r;
}

// Touches none of the manager's members, so the request in progress keeps its callbacks and the
// timer is not reset. The log is held by reference and must outlive the callback.
AdManager::EndCallback GameAdManager::EndOnly(std::function<void(bool)> onEnd, Platform::Log& log) {
  return [onEnd = std::move(onEnd), &log](AdManager::ErrorType error) {
    log.Info(std::string("AdManager.OnEnd : ") + ToString(error));
    if (onEnd) onEnd(false);
  };
}

void GameAdManager::ShowInterstitial(std::function<void()> onBegin, std::function<void(bool)> onEnd) {
  GetWorld().GetLog().Info("PD AdManager.ShowInterstitial timer=" + Platform::FloatText(interstitialTimer) + " / " +
                           Platform::FloatText(interstitialFrequency));
  // With an interval of 1, a timer of 0.4 is refused and 1.0 passes. Written as a negation, the
  // test also refuses when either value is NaN.
  if (!(interstitialTimer >= interstitialFrequency)) {
    if (onEnd) onEnd(false);
    return;
  }
  if (requestInProgress) {
    inner->ShowInterstitial(nullptr, EndOnly(std::move(onEnd), GetWorld().GetLog()));
    return;
  }
  // The callbacks and the flag are set before the machine is called, so they are in place even if
  // it answers within the call.
  adBegin = std::move(onBegin);
  adEnd = std::move(onEnd);
  adPlacement = "Interstitial";
  requestInProgress = true;
  inner->ShowInterstitial([this] { OnBegin(); }, [this](AdManager::ErrorType e) { OnEnd(e); });
}

void GameAdManager::ShowRewardedAd(std::string placement, std::function<void()> onBegin,
                                   std::function<void(bool)> onEnd) {
  if (requestInProgress) {
    inner->ShowRewarded(nullptr, EndOnly(std::move(onEnd), GetWorld().GetLog()));
    return;
  }
  adEnd = std::move(onEnd);
  adPlacement = std::move(placement);
  adBegin = std::move(onBegin);
  requestInProgress = true;
  inner->ShowRewarded([this] { OnBegin(); }, [this](AdManager::ErrorType e) { OnEnd(e); });
}

void GameAdManager::OnBegin() {
  // Moved out and cleared first, so the callback runs at most once per request and may itself
  // change adBegin.
  std::function<void()> begin = std::move(adBegin);
  adBegin = nullptr;
  if (begin) begin();
}

void GameAdManager::OnEnd(AdManager::ErrorType error) {
  GetWorld().GetLog().Info(std::string("AdManager.OnEnd : ") + ToString(error));
  const bool success = error == AdManager::ErrorType::None;
  // Both kinds of ad end here, so a completed rewarded ad also restarts the interstitial wait.
  if (success) interstitialTimer = 0.0f;
  // Dropped before the caller hears the end, so it may ask for the next ad from its callback.
  std::function<void(bool)> end = std::move(adEnd);
  adEnd = nullptr;
  // An ad that ends without having begun still has its begin callback stored, so that is dropped
  // as well.
  adBegin = nullptr;
  requestInProgress = false;
  if (end) end(success);
}

Platform::Task GameAdManager::StartAdWhenReady() {
  // Set before the wait is created: if the SDK is ready on the first check, the wait clears the
  // flag, and setting it afterwards would leave it on.
  waitingToStart = true;
  return WaitAndStart(this, false);
}

void GameAdManager::StartAd() { inner->Start(); }

void GameAdManager::TryStartBanner() {
  // A try made before the SDK is ready leaves isBannerStarted false, so a later level change can
  // try again.
  if (!ready() || isBannerStarted) return;
  isBannerStarted = true;
  inner->StartBanner();
}

void GameAdManager::ShowMediationDebugger() { inner->ShowMediationDebugger(); }

void GameAdManager::OnTimeout() { inner->OnTimeout(); }

void GameAdManager::OnApplicationPause(bool paused) {
  // Only the return to the foreground is passed on.
  if (!paused) inner->OnApplicationResume();
}

bool GameAdManager::ready() { return inner->SdkReady(); }
bool GameAdManager::rewardedReady() { return inner->RewardedReady(); }
std::optional<bool> GameAdManager::needsGdprConsent() { return inner->NeedsGdprConsent(); }

}  // namespace Moxel::HcAd
