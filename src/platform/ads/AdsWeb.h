#pragma once
#include "platform/ads/AdMediationSdk.h"

namespace Platform {

/// The mediation SDK in the browser: the page's ad layer (web/page/ads.js) over the ad placement API.
/// The page holds the ad settings (its publisher id); without one, or when the ad script does not load,
/// the SDK never reports initialised and the game goes on without ads. An interstitial is a break
/// between levels, a rewarded ad a reward break that is ready once the API offers an ad. Banners are not
/// available. The page's events are read at the frame's platform-events point.
class WebAdMediationSdk final : public AdMediationSdk {
 public:
  using AdMediationSdk::AdMediationSdk;
  bool TakesSettingsFromHost() const override { return true; }
  void SetSdkKey(std::string_view) override {}
  void InitializeSdk(const std::vector<std::string>& adUnitIds) override;
  void SetHasUserConsent(bool hasUserConsent) override { consent_ = hasUserConsent; }
  bool HasUserConsent() const override { return consent_; }
  void ShowMediationDebugger() override {}
  void LoadInterstitial(std::string_view adUnitId) override;
  bool IsInterstitialReady(std::string_view adUnitId) override;
  void ShowInterstitial(std::string_view adUnitId, std::string_view placement, std::string_view customData) override;
  void LoadRewardedAd(std::string_view adUnitId) override;
  bool IsRewardedAdReady(std::string_view adUnitId) override;
  void ShowRewardedAd(std::string_view adUnitId, std::string_view placement, std::string_view customData) override;
  /// Logs once that banners are not available; the other banner calls do nothing.
  void CreateBanner(std::string_view adUnitId, BannerPosition position) override;
  void SetBannerBackgroundColor(std::string_view, const Color&) override {}
  void ShowBanner(std::string_view) override {}
  void HideBanner(std::string_view) override {}

  void RunPhase(FramePhase phase, float deltaSeconds) override;

 private:
  void TakePageEvents();

  bool consent_ = false;
  bool started_ = false;
  bool bannerTold_ = false;
  std::string interstitialUnit_;
  std::string rewardedUnit_;
};

}  // namespace Platform
