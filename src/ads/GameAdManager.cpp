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

Platform::Task WaitAndStart(Platform::Ref<GameAdManager> self) {
  for (;;) {
    GameAdManager* m = self.Get();
    if (!m) co_return;
    if (m->ready()) {
      m->StartAd();
      co_return;
    }
    co_await Platform::NextFrame();
  }
}

}  // namespace

GameAdManager::GameAdManager() = default;
GameAdManager::~GameAdManager() = default;

void GameAdManager::Describe(Platform::TypeBuilder<GameAdManager>& t) {
  t.Method("ShowMediationDebugger", &GameAdManager::ShowMediationDebugger)
      .Method("TryStartBanner", &GameAdManager::TryStartBanner)
      .Method("OnTimeout", &GameAdManager::OnTimeout)
      .Method("ResetInterstitialTimer", &GameAdManager::ResetInterstitialTimer)
      .Method("disableAd", &GameAdManager::disableAd);
}

void GameAdManager::Awake() {
  inner = std::make_unique<AdManager>(GetWorld());
  config = Secret::SecretConfigRegistry::Of(GetWorld()).Create();
  AddAdsDevPanel(*this);
}

void GameAdManager::OnDestroy() { streams.Dispose(); }

void GameAdManager::Initialize(Platform::SceneObject* /*dummyAdObject*/, bool emulateGdpr) {
  if (requestInProgress) {
    // The state machine forgets the ad in progress when it gets a new wrapper; its caller must not wait.
    OnEnd(AdManager::ErrorType::NotInitiailized);
  }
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
                                     const Platform::Observable<int>& onLevelChangedStream) {
  streams.Clear();
  streams.Add(onGameEndStream.Subscribe([this](const Platform::Unit&) { isInterstitialTimerEnabled = true; }));
  streams.Add(onGameStartStream.Subscribe([this](const Platform::Unit&) { isInterstitialTimerEnabled = false; }));
  streams.Add(onLevelChangedStream.Subscribe([this](const int& level) {
    interstitialFrequency = GetNextInterstitial(level);
    TryStartBanner();
  }));
}

float GameAdManager::GetNextInterstitial(int /*level*/) { return 1.0f; }

void GameAdManager::disableAd() { interstitialTimer = -std::numeric_limits<float>::max(); }

void GameAdManager::Update() {
  if (isInterstitialTimerEnabled) interstitialTimer += GetWorld().GetTime().DeltaTime();
  inner->Update();
  const bool r = inner->RewardedReady();
  if (r != lastFrameRewardedAdReady) rewardedAdReadySubject.OnNext(r);
  lastFrameRewardedAdReady = r;
}

AdManager::EndCallback GameAdManager::EndOnly(std::function<void(bool)> onEnd, Platform::Log& log) {
  return [onEnd = std::move(onEnd), &log](AdManager::ErrorType error) {
    log.Info(std::string("AdManager.OnEnd : ") + ToString(error));
    if (onEnd) onEnd(false);
  };
}

void GameAdManager::ShowInterstitial(std::function<void()> onBegin, std::function<void(bool)> onEnd) {
  GetWorld().GetLog().Info("PD AdManager.ShowInterstitial timer=" + Platform::FloatText(interstitialTimer) + " / " +
                           Platform::FloatText(interstitialFrequency));
  if (!(interstitialTimer >= interstitialFrequency)) {
    if (onEnd) onEnd(false);
    return;
  }
  if (requestInProgress) {
    inner->ShowInterstitial(nullptr, EndOnly(std::move(onEnd), GetWorld().GetLog()));
    return;
  }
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
  std::function<void()> begin = std::move(adBegin);
  adBegin = nullptr;
  if (begin) begin();
}

void GameAdManager::OnEnd(AdManager::ErrorType error) {
  GetWorld().GetLog().Info(std::string("AdManager.OnEnd : ") + ToString(error));
  const bool success = error == AdManager::ErrorType::None;
  if (success) interstitialTimer = 0.0f;
  // Dropped before the caller hears the end, so it may ask for the next ad from its callback.
  std::function<void(bool)> end = std::move(adEnd);
  adEnd = nullptr;
  adBegin = nullptr;
  requestInProgress = false;
  if (end) end(success);
}

Platform::Task GameAdManager::StartAdWhenReady() { return WaitAndStart(this); }

void GameAdManager::StartAd() { inner->Start(); }

void GameAdManager::TryStartBanner() {
  if (!ready() || isBannerStarted) return;
  isBannerStarted = true;
  inner->StartBanner();
}

void GameAdManager::ShowMediationDebugger() { inner->ShowMediationDebugger(); }

void GameAdManager::OnTimeout() { inner->OnTimeout(); }

void GameAdManager::OnApplicationPause(bool paused) {
  if (!paused) inner->OnApplicationResume();
}

bool GameAdManager::ready() { return inner->SdkReady(); }
bool GameAdManager::rewardedReady() { return inner->RewardedReady(); }
std::optional<bool> GameAdManager::needsGdprConsent() { return inner->NeedsGdprConsent(); }

}  // namespace Moxel::HcAd
