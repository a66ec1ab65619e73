#pragma once
#include <string>

#include "platform/ads/AdMediationSdk.h"
#include "platform/ads/AttributionSdk.h"

namespace Platform {

/// The mediation SDK of platforms that have none: it never reports initialised, so the real ad path
/// waits for ever, as it does on a device whose SDK cannot start.
class DesktopAdMediationSdk final : public AdMediationSdk {
 public:
  using AdMediationSdk::AdMediationSdk;
  void SetSdkKey(std::string_view) override {}
  /// Logs once: "advertising is not available on this platform".
  void InitializeSdk(const std::vector<std::string>& adUnitIds) override;
  void SetHasUserConsent(bool hasUserConsent) override { consent_ = hasUserConsent; }
  bool HasUserConsent() const override { return consent_; }
  void ShowMediationDebugger() override {}
  void LoadInterstitial(std::string_view) override {}
  bool IsInterstitialReady(std::string_view) override { return false; }
  void ShowInterstitial(std::string_view, std::string_view, std::string_view) override {}
  void LoadRewardedAd(std::string_view) override {}
  bool IsRewardedAdReady(std::string_view) override { return false; }
  void ShowRewardedAd(std::string_view, std::string_view, std::string_view) override {}
  void CreateBanner(std::string_view, BannerPosition) override {}
  void SetBannerBackgroundColor(std::string_view, const Color&) override {}
  void ShowBanner(std::string_view) override {}
  void HideBanner(std::string_view) override {}

 private:
  bool consent_ = false;
  bool told_ = false;
};

/// The attribution SDK of platforms that have none: every call does nothing.
class DesktopAttributionSdk final : public AttributionSdk, private AttributionInstance {
 public:
  AttributionInstance& GetInstance(std::string_view) override { return *this; }

 private:
  void OptIn() override {}
  void Connect() override {}
};

}  // namespace Platform
