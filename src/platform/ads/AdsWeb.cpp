/*
 * Passes the game's ad calls to a JavaScript ad layer on the page and turns that layer's reports
 * back into SDK events. Calls go out at once, while reports wait on the page as packed integers
 * and are polled in the platform-events phase, once InitializeSdk has run. A report names a format
 * but no ad unit, so the load and show calls store the unit id that later events are posted with.
 */
#include "platform/ads/AdsWeb.h"

#include <emscripten/emscripten.h>

#include <string>

#include "platform/core/World.h"

// The page's ad layer is optional (a page without it has no ads): every call checks for it.
// The bodies are JavaScript, which the formatter would break.
// clang-format off
EM_JS(void, PageAdsCall, (const char* what, const char* name), {
  var ads = globalThis.dustopolisAds;
  if (ads && ads[UTF8ToString(what)]) ads[UTF8ToString(what)](UTF8ToString(name));
});
// Gives 0 alike for a missing ad layer, a missing method and a false answer, so callers treat all
// three as not ready.
EM_JS(int, PageAdsAsk, (const char* what), {
  var ads = globalThis.dustopolisAds;
  return ads && ads[UTF8ToString(what)] && ads[UTF8ToString(what)]() ? 1 : 0;
});
// A missing ad layer gives 0, the same value that ends the loop in TakePageEvents.
EM_JS(int, PageAdsTake, (), {
  var ads = globalThis.dustopolisAds;
  return ads ? ads.take() : 0;
});
// clang-format on

namespace Platform {

namespace {

// What the page reports: kind | format << 8 | (status + 1) << 16 (status: the break's breakStatus).
enum class PageEvent { Ready = 1, Unavailable, Shown, Hidden, Failed, Rewarded, RewardReady, NoReward };
// Indexed by status + 1, so a status of -1 lands on "unknown" and 0 on "viewed".
constexpr const char* kStatuses[] = {"unknown",         "viewed",        "dismissed", "notReady", "timeout", "error",
                                     "frequencyCapped", "noAdPreloaded", "ignored",   "other",    "invalid"};

}  // namespace

void WebAdMediationSdk::InitializeSdk(const std::vector<std::string>&) {
  if (started_) return;
  started_ = true;
  PageAdsCall("start", "");
}

void WebAdMediationSdk::LoadInterstitial(std::string_view adUnitId) {
  // The API preloads breaks itself: an interstitial is "loaded" whenever the API is ready.
  interstitialUnit_ = adUnitId;
  if (PageAdsAsk("available"))
    Post(AdSdkEvent::Unit(AdSdkEvent::Kind::Loaded, AdFormat::Interstitial, interstitialUnit_));
}

bool WebAdMediationSdk::IsInterstitialReady(std::string_view) { return PageAdsAsk("available") != 0; }

void WebAdMediationSdk::ShowInterstitial(std::string_view adUnitId, std::string_view, std::string_view) {
  interstitialUnit_ = adUnitId;
  // The stored copy is passed because a string_view need not end in the null character that
  // UTF8ToString stops at.
  PageAdsCall("showInterstitial", interstitialUnit_.c_str());
}

void WebAdMediationSdk::LoadRewardedAd(std::string_view adUnitId) {
  rewardedUnit_ = adUnitId;
  PageAdsCall("prepareReward", rewardedUnit_.c_str());
}

bool WebAdMediationSdk::IsRewardedAdReady(std::string_view) { return PageAdsAsk("rewardReady") != 0; }

void WebAdMediationSdk::ShowRewardedAd(std::string_view adUnitId, std::string_view, std::string_view) {
  rewardedUnit_ = adUnitId;
  PageAdsCall("showReward", "");
}

void WebAdMediationSdk::CreateBanner(std::string_view, BannerPosition) {
  if (bannerTold_) return;
  bannerTold_ = true;
  GetWorld().GetLog().Info("advertising: banners are not available in the browser");
}

void WebAdMediationSdk::RunPhase(FramePhase phase, float deltaSeconds) {
  // Reports are drained before the base class runs its part of the same phase.
  if (phase == FramePhase::PlatformEvents && started_) TakePageEvents();
  AdMediationSdk::RunPhase(phase, deltaSeconds);
}

void WebAdMediationSdk::TakePageEvents() {
  using Kind = AdSdkEvent::Kind;
  // 0 can mean "nothing left" because a real report has a kind of at least 1.
  for (int e = PageAdsTake(); e != 0; e = PageAdsTake()) {
    // For example, 0x10104 splits into kind 4 (Hidden), format 1 (rewarded) and status 1
    // ("viewed").
    const auto kind = static_cast<PageEvent>(e & 0xff);
    const AdFormat format = ((e >> 8) & 0xff) == 1 ? AdFormat::Rewarded : AdFormat::Interstitial;
    const int status = (e >> 16) & 0xff;
    const std::string& unit = format == AdFormat::Rewarded ? rewardedUnit_ : interstitialUnit_;
    // The status byte can be as high as 255, so values past the end of the table are named
    // "unknown" instead of reading beyond it.
    const char* statusName = status < static_cast<int>(std::size(kStatuses)) ? kStatuses[status] : "unknown";
    switch (kind) {
      case PageEvent::Ready: {
        AdSdkConfiguration configuration;
        // The page's ad network asks for consent itself where the rules apply.
        configuration.consentDialogState = ConsentDialogState::DoesNotApply;
        Post(AdSdkEvent::Initialized(configuration));
        break;
      }
      case PageEvent::Unavailable: GetWorld().GetLog().Info("advertising is not available on this page"); break;
      case PageEvent::Shown: Post(AdSdkEvent::Unit(Kind::Displayed, format, unit)); break;
      case PageEvent::Hidden:
        GetWorld().GetLog().Info(std::string("ad break ended: ") + statusName);
        Post(AdSdkEvent::Unit(Kind::Hidden, format, unit));
        break;
      case PageEvent::Failed:
        GetWorld().GetLog().Info(std::string("ad break without an ad: ") + statusName);
        // The event carries the shifted status as its code, for example 4 for a timeout.
        Post(AdSdkEvent::Unit(Kind::FailedToDisplay, format, unit, status));
        break;
      case PageEvent::Rewarded: Post(AdSdkEvent::Reward(unit, AdReward{"reward", 1})); break;
      case PageEvent::RewardReady: Post(AdSdkEvent::Unit(Kind::Loaded, format, unit)); break;
      case PageEvent::NoReward:
        GetWorld().GetLog().Info(std::string("no rewarded ad offered: ") + statusName);
        Post(AdSdkEvent::Unit(Kind::LoadFailed, format, unit, status));
        break;
    }
  }
}

}  // namespace Platform
