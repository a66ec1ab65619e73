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
  _inner = std::make_unique<AdManager>(GetWorld());
  _config = Secret::SecretConfigRegistry::Of(GetWorld()).Create();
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
    _inner->InitializeDummy(&GetTransform(), emulateGdpr);
    return;
  }
  world.GetLog().Info("#AD# initializing the advertising SDK");
  auto* sdk = world.Get<Platform::AdMediationSdk>();
  if (sdk && sdk->TakesSettingsFromHost()) {
    // The host names the publisher; the unit ids only label the two kinds of break. No banner.
    _inner->Initialize("host", "between-levels", "reward", "", "");
    return;
  }
  _inner->Initialize(_config->sdkKey(), _config->interstitialAdUnitId(), _config->rewardedAdUnitId(),
                     _config->bannerAdUnitId(), _config->attributionApiKey());
}

void GameAdManager::InitializeStream(const Platform::Observable<Platform::Unit>& onGameStartStream,
                                     const Platform::Observable<Platform::Unit>& onGameEndStream,
                                     const Platform::Observable<int>& onLevelChangedStream) {
  streams.Clear();
  streams.Add(onGameEndStream.Subscribe([this](const Platform::Unit&) { _isInterstitialTimerEnabled = true; }));
  streams.Add(onGameStartStream.Subscribe([this](const Platform::Unit&) { _isInterstitialTimerEnabled = false; }));
  streams.Add(onLevelChangedStream.Subscribe([this](const int& level) {
    _interstitialFrequency = GetNextInterstitial(level);
    TryStartBanner();
  }));
}

float GameAdManager::GetNextInterstitial(int /*level*/) { return 1.0f; }

void GameAdManager::disableAd() { _interstitialTimer = -std::numeric_limits<float>::max(); }

void GameAdManager::Update() {
  if (_isInterstitialTimerEnabled) _interstitialTimer += GetWorld().GetTime().DeltaTime();
  _inner->Update();
  const bool r = _inner->RewardedReady();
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
  GetWorld().GetLog().Info("PD AdManager.ShowInterstitial timer=" + Platform::FloatText(_interstitialTimer) + " / " +
                           Platform::FloatText(_interstitialFrequency));
  if (!(_interstitialTimer >= _interstitialFrequency)) {
    if (onEnd) onEnd(false);
    return;
  }
  if (requestInProgress) {
    _inner->ShowInterstitial(nullptr, EndOnly(std::move(onEnd), GetWorld().GetLog()));
    return;
  }
  _onBegin = std::move(onBegin);
  _onEnd = std::move(onEnd);
  _placement = "Interstitial";
  requestInProgress = true;
  _inner->ShowInterstitial([this] { OnBegin(); }, [this](AdManager::ErrorType e) { OnEnd(e); });
}

void GameAdManager::ShowRewardedAd(std::string placement, std::function<void()> onBegin,
                                   std::function<void(bool)> onEnd) {
  if (requestInProgress) {
    _inner->ShowRewarded(nullptr, EndOnly(std::move(onEnd), GetWorld().GetLog()));
    return;
  }
  _onEnd = std::move(onEnd);
  _placement = std::move(placement);
  _onBegin = std::move(onBegin);
  requestInProgress = true;
  _inner->ShowRewarded([this] { OnBegin(); }, [this](AdManager::ErrorType e) { OnEnd(e); });
}

void GameAdManager::OnBegin() {
  std::function<void()> begin = std::move(_onBegin);
  _onBegin = nullptr;
  if (begin) begin();
}

void GameAdManager::OnEnd(AdManager::ErrorType error) {
  GetWorld().GetLog().Info(std::string("AdManager.OnEnd : ") + ToString(error));
  const bool success = error == AdManager::ErrorType::None;
  if (success) _interstitialTimer = 0.0f;
  // Dropped before the caller hears the end, so it may ask for the next ad from its callback.
  std::function<void(bool)> end = std::move(_onEnd);
  _onEnd = nullptr;
  _onBegin = nullptr;
  requestInProgress = false;
  if (end) end(success);
}

Platform::Task GameAdManager::StartAdWhenReady() { return WaitAndStart(this); }

void GameAdManager::StartAd() { _inner->Start(); }

void GameAdManager::TryStartBanner() {
  if (!ready() || _isBannerStarted) return;
  _isBannerStarted = true;
  _inner->StartBanner();
}

void GameAdManager::ShowMediationDebugger() { _inner->ShowMediationDebugger(); }

void GameAdManager::OnTimeout() { _inner->OnTimeout(); }

void GameAdManager::OnApplicationPause(bool paused) {
  if (!paused) _inner->OnApplicationResume();
}

bool GameAdManager::ready() { return _inner->SdkReady(); }
bool GameAdManager::rewardedReady() { return _inner->RewardedReady(); }
std::optional<bool> GameAdManager::needsGdprConsent() { return _inner->NeedsGdprConsent(); }

}  // namespace Moxel::HcAd
