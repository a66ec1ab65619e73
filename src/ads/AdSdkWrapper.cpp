/*
 * Passes the owner's ad requests to the mediation SDK and turns the SDK's events into the owner's
 * parameterless callbacks. The constructor starts the SDK; its initialised event stores the
 * consent answer and sets sdkInitialized, and Start then applies consent, subscribes to the ad
 * units and asks for the first loads. Start has to come after that event, as before it no ad unit
 * is set up. The three initialized flags also guard the sdk pointer, which stays null without a
 * key or an SDK: none of them can be true while it is null.
 */
#include "ads/AdSdkWrapper.h"

#include "platform/ads/AdMediationSdk.h"
#include "platform/core/World.h"

namespace Moxel {

AdSdkWrapper::AdSdkWrapper(Platform::World& world, Callbacks callbacks, const std::string& sdkKey,
                           const std::string& interstitialUnitId, const std::string& rewardedUnitId,
                           const std::string& bannerUnitId)
    : AdSdkWrapperBase(std::move(callbacks)), world(world) {
  if (sdkKey.empty()) return;
  sdk = world.Get<Platform::AdMediationSdk>();
  if (!sdk) {
    world.GetLog().Error("AdSdkWrapper: the world has no advertising mediation SDK");
    return;
  }
  this->interstitialUnitId = interstitialUnitId;
  this->rewardedUnitId = rewardedUnitId;
  this->bannerUnitId = bannerUnitId;
  // Subscribed before InitializeSdk, so the event is caught even if the SDK raises it during that
  // call.
  handlers.Add(sdk->OnSdkInitialized().Subscribe(
      [this](const Platform::AdSdkConfiguration& configuration) { OnSdkInitializedEvent(configuration); }));
  sdk->SetSdkKey(sdkKey);
  sdk->InitializeSdk();
}

AdSdkWrapper::~AdSdkWrapper() { handlers.Dispose(); }

void AdSdkWrapper::Info(const char* line) const { world.GetLog().Info(line); }

void AdSdkWrapper::OnSdkInitializedEvent(const Platform::AdSdkConfiguration& configuration) {
  world.GetLog().Info(std::string("AdSdkConfiguration.consentDialogState: ") +
                      Platform::ToString(configuration.consentDialogState));
  switch (configuration.consentDialogState) {
    // Unknown clears the answer instead of storing false, so the owner can tell "not known" from
    // "does not apply".
    case Platform::ConsentDialogState::Unknown: needsGdprConsent.reset(); break;
    case Platform::ConsentDialogState::Applies: needsGdprConsent = true; break;
    case Platform::ConsentDialogState::DoesNotApply: needsGdprConsent = false; break;
  }
  sdkInitialized = true;
}

void AdSdkWrapper::Start() {
  // An empty optional does not equal true, so an unknown answer sends no consent. A true answer
  // can only have come from the SDK's own event, so sdk is not null here.
  if (needsGdprConsent == true) {
    // Consent is set whenever the rules apply; no question is put to the user.
    Info("AdMediationSdk.SetHasUserConsent(true)");
    sdk->SetHasUserConsent(true);
  }
  SetupInterstitial();
  SetupRewarded();
}

// Each run adds another set of subscriptions, and a second run on the same wrapper would report
// every event twice. With an empty unit id the kind stays uninitialised, so it is never ready and
// its loads are ignored.
void AdSdkWrapper::SetupInterstitial() {
  if (!sdkInitialized || interstitialUnitId.empty()) return;
  Platform::AdUnitEvents& e = sdk->Interstitial();
  handlers.Add(
      e.onLoadFailed.Subscribe([this](const Platform::AdErrorInfo&) { Invoke(callbacks.OnInterstitialLoadFailed); }));
  handlers.Add(e.onFailedToDisplay.Subscribe(
      [this](const Platform::AdErrorInfo&) { Invoke(callbacks.OnInterstitialFailedToDisplay); }));
  handlers.Add(e.onDisplayed.Subscribe([this](const Platform::AdInfo&) { Invoke(callbacks.OnInterstitialDisplayed); }));
  handlers.Add(e.onHidden.Subscribe([this](const Platform::AdInfo&) {
    // The unit id is a setting and stays out of the log; the kind says which unit it was.
    Info("OnInterstitialHiddenEvent: interstitial unit");
    Invoke(callbacks.OnInterstitialHidden);
  }));
  // Set before the two calls below, as both test it: set later, the first load would be dropped.
  // An ad the SDK already holds is kept and not requested again.
  interstitialInitialized = true;
  if (!InterstitialReady()) LoadInterstitial();
}

void AdSdkWrapper::SetupRewarded() {
  if (!sdkInitialized || rewardedUnitId.empty()) return;
  Platform::AdUnitEvents& e = sdk->Rewarded();
  handlers.Add(
      e.onLoadFailed.Subscribe([this](const Platform::AdErrorInfo&) { Invoke(callbacks.OnRewardedLoadFailed); }));
  handlers.Add(e.onFailedToDisplay.Subscribe(
      [this](const Platform::AdErrorInfo&) { Invoke(callbacks.OnRewardedFailedToDisplay); }));
  handlers.Add(e.onDisplayed.Subscribe([this](const Platform::AdInfo&) { Invoke(callbacks.OnRewardedDisplayed); }));
  handlers.Add(e.onReceivedReward.Subscribe(
      [this](const Platform::AdRewardInfo&) { Invoke(callbacks.OnRewardedReceivedReward); }));
  handlers.Add(e.onHidden.Subscribe([this](const Platform::AdInfo&) { Invoke(callbacks.OnRewardedHidden); }));
  // Same order as for the interstitial: LoadRewarded returns at once while this flag is false.
  rewardedInitialized = true;
  if (!RewardedReady()) LoadRewarded();
}

bool AdSdkWrapper::StartBanner() {
  if (!sdkInitialized || bannerUnitId.empty()) return false;
  sdk->CreateBanner(bannerUnitId, Platform::BannerPosition::BottomCenter);
  sdk->SetBannerBackgroundColor(bannerUnitId, Platform::Color::White());
  sdk->ShowBanner(bannerUnitId);
  return false;
}

void AdSdkWrapper::HideBanner() {
  if (!sdkInitialized || bannerUnitId.empty()) return;
  sdk->HideBanner(bannerUnitId);
}

bool AdSdkWrapper::InterstitialReady() {
  // The flag is tested first, which keeps a null sdk from being used and an empty unit id from
  // reaching the SDK.
  return interstitialInitialized && sdk->IsInterstitialReady(interstitialUnitId);
}

bool AdSdkWrapper::RewardedReady() { return rewardedInitialized && sdk->IsRewardedAdReady(rewardedUnitId); }

void AdSdkWrapper::LoadInterstitial() {
  if (!interstitialInitialized) return;
  Info("AdMediationSdk.LoadInterstitial");
  sdk->LoadInterstitial(interstitialUnitId);
}

void AdSdkWrapper::LoadRewarded() {
  if (!rewardedInitialized) return;
  Info("AdMediationSdk.LoadRewardedAd");
  sdk->LoadRewardedAd(rewardedUnitId);
}

// A show without a ready ad is answered with the load-failed callback, before this method returns,
// so the caller must have its own state in order before calling. Otherwise the outcome arrives
// later through the events subscribed in SetupInterstitial.
void AdSdkWrapper::ShowInterstitial() {
  if (!InterstitialReady()) {
    Invoke(callbacks.OnInterstitialLoadFailed);
    return;
  }
  Info("AdMediationSdk.ShowInterstitial");
  sdk->ShowInterstitial(interstitialUnitId, {}, {});
}

void AdSdkWrapper::ShowRewarded() {
  if (!RewardedReady()) {
    Invoke(callbacks.OnRewardedLoadFailed);
    return;
  }
  Info("AdMediationSdk.ShowRewardedAd");
  sdk->ShowRewardedAd(rewardedUnitId, {}, {});
}

void AdSdkWrapper::ShowMediationDebugger() {
  if (sdkInitialized) sdk->ShowMediationDebugger();
}

}  // namespace Moxel
