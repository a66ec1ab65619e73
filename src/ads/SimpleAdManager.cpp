/*
 * Runs the ad cycle from SDK start to reload. Awake takes the settings and subscribes to the SDK's
 * initialized event before Start sets the key and initialises, so the event finds its handler in
 * place; that handler then sets up each ad kind. Loads, shows and banner calls pass through
 * Guarded, so they do nothing until Start has set isInit, or while their unit id is empty.
 * AdKicker counts calls and passes only some of them on to the manager.
 */
#include "ads/SimpleAdManager.h"

#include "ads/SecretConfig.h"
#include "platform/ads/AdMediationSdk.h"
#include "platform/ads/AttributionSdk.h"
#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/task/Tasks.h"

namespace Moxel::HcAd {

AdManager::AdManager() = default;
AdManager::~AdManager() = default;

void AdManager::Describe(Platform::TypeBuilder<AdManager>& t) {
  t.Method("InitRewardedAds", &AdManager::InitRewardedAds).Method("ShowBanner", &AdManager::ShowBanner);
}

void AdManager::Awake() {
  Platform::World& world = GetWorld();
  // The build's registered settings class (the empty base when the build has none).
  config = Secret::SecretConfigRegistry::Of(world).Create();
  sdk = world.Get<Platform::AdMediationSdk>();
  if (!sdk) {
    world.GetLog().Error(Label() + ": the world has no advertising mediation SDK");
    return;
  }
  handlers.Add(sdk->OnSdkInitialized().Subscribe([this](const Platform::AdSdkConfiguration&) {
    InitInterstitialAds();
    InitRewardedAds();
    InitBannerAds();
  }));
}

void AdManager::Start() {
  const std::string key = config->sdkKey();
  // Leaving here keeps isInit false. As isInit is set only past this check, Guarded returning true
  // also means sdk is not null.
  if (key.empty() || !sdk) return;
  sdk->SetSdkKey(key);
  sdk->InitializeSdk();
  ConnectAttribution();
  isInit = true;
}

void AdManager::OnDestroy() {
  // The handlers capture a bare this, so they must be dropped before the component goes.
  handlers.Dispose();
  interstitialRetry.Dispose();
  rewardedRetry.Dispose();
}

void AdManager::ConnectAttribution() {
  const std::string key = config->attributionApiKey();
  if (key.empty()) return;
  if (auto* attribution = GetWorld().Get<Platform::AttributionSdk>()) attribution->GetInstance(key).Connect();
}

void AdManager::OnApplicationPause(bool paused) {
  // Connects again on each resume, whether or not an SDK key was set.
  if (!paused) ConnectAttribution();
}

void AdManager::LoadLater(Platform::Disposable& retry, void (AdManager::*load)()) {
  auto* tasks = GetWorld().Get<Platform::Tasks>();
  if (!tasks) return;
  Platform::Ref<AdManager> self(this);
  // One pending retry per kind: a newer failure replaces it.
  retry.Dispose();
  // The task holds a Ref rather than this, so a run after the component is destroyed finds null
  // and does nothing.
  retry = tasks->Schedule(kRetrySeconds, [self, load] {
    if (AdManager* m = self.Get()) (m->*load)();
  });
}

void AdManager::InitAds(Platform::AdUnitEvents& events, Platform::Disposable& retry, void (AdManager::*load)()) {
  handlers.Add(events.onLoaded.Subscribe([](const Platform::AdInfo&) {}));
  handlers.Add(
      events.onLoadFailed.Subscribe([this, &retry, load](const Platform::AdErrorInfo&) { LoadLater(retry, load); }));
  // An ad that failed to display or was closed is replaced at once; only a failed load waits,
  // which keeps repeated failures from looping without a pause.
  handlers.Add(events.onFailedToDisplay.Subscribe([this, load](const Platform::AdErrorInfo&) { (this->*load)(); }));
  handlers.Add(events.onHidden.Subscribe([this, load](const Platform::AdInfo&) { (this->*load)(); }));
  (this->*load)();
}

void AdManager::InitInterstitialAds() { InitAds(sdk->Interstitial(), interstitialRetry, &AdManager::LoadInterstitial); }

void AdManager::InitRewardedAds() {
  // Also callable by name through Describe, so it checks sdk itself.
  if (sdk) InitAds(sdk->Rewarded(), rewardedRetry, &AdManager::LoadRewardedAd);
}

void AdManager::LoadInterstitial() {
  const std::string id = config->interstitialAdUnitId();
  if (Guarded(id)) sdk->LoadInterstitial(id);
}

void AdManager::LoadRewardedAd() {
  const std::string id = config->rewardedAdUnitId();
  if (Guarded(id)) sdk->LoadRewardedAd(id);
}

bool AdManager::TryShowInterstitial() {
  const std::string id = config->interstitialAdUnitId();
  if (!Guarded(id) || !sdk->IsInterstitialReady(id)) return false;
  sdk->ShowInterstitial(id, {}, {});
  return true;
}

bool AdManager::TryShowRewardedAd() {
  const std::string id = config->rewardedAdUnitId();
  if (!Guarded(id) || !sdk->IsRewardedAdReady(id)) return false;
  sdk->ShowRewardedAd(id, {}, {});
  return true;
}

void AdManager::InitBannerAds() {
  const std::string id = config->bannerAdUnitId();
  if (Guarded(id)) sdk->CreateBanner(id, Platform::BannerPosition::BottomCenter);
}

void AdManager::ShowBanner() {
  const std::string id = config->bannerAdUnitId();
  if (Guarded(id)) sdk->ShowBanner(id);
}

void AdManager::HideBanner() {
  const std::string id = config->bannerAdUnitId();
  if (Guarded(id)) sdk->HideBanner(id);
}

void AdKicker::Describe(Platform::TypeBuilder<AdKicker>& t) {
  t.Field("_interval", &AdKicker::_interval)
      .AtLeast(0)
      .Field("_tryCount", &AdKicker::_tryCount)
      .AtLeast(0)
      .Method("TryShowInterstitialAd", &AdKicker::TryShowInterstitialAd);
}

void AdKicker::TryShowInterstitialAd() {
  adManager = GetWorld().FindObjectOfType<AdManager>();
  if (!adManager) {
    GetWorld().GetLog().Error("AdManagerが見つかりません");
    return;
  }
  ++_tryCount;
  // With the defaults (_interval 3, _tryCount 1) the second call asks for an ad, as the count goes
  // 2, 3; after the reset to 0 it is each third call. The count restarts even if no ad was ready,
  // and an interval of 0 or 1 asks on every call.
  if (_tryCount >= _interval) {
    _tryCount = 0;
    adManager->TryShowInterstitial();
  }
}

}  // namespace Moxel::HcAd
