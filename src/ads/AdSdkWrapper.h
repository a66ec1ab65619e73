#pragma once
#include <optional>
#include <string>

#include "ads/AdSdkWrapperBase.h"
#include "platform/reactive/Disposable.h"

namespace Platform {
class World;
class AdMediationSdk;
struct AdSdkConfiguration;
}  // namespace Platform

namespace Moxel {

/// Drives the world's advertising mediation SDK. The SDK's events reach the handlers on the frame loop.
/// The ids and the key are settings: no log line of this class contains them.
class AdSdkWrapper final : public AdSdkWrapperBase {
 public:
  /// An empty sdkKey leaves the SDK untouched and the wrapper never ready. An empty unit id switches
  /// that ad kind off.
  AdSdkWrapper(Platform::World& world, Callbacks callbacks, const std::string& sdkKey,
               const std::string& interstitialUnitId, const std::string& rewardedUnitId,
               const std::string& bannerUnitId);
  /// Unregisters every SDK handler, so a replaced wrapper never answers an SDK event again.
  ~AdSdkWrapper() override;

  void Start() override;
  /// Always false, as the SDK does not say whether a banner could be made.
  bool StartBanner() override;
  void HideBanner() override;
  bool SdkReady() override { return sdkInitialized; }
  std::optional<bool> NeedsGdprConsent() override { return needsGdprConsent; }
  bool InterstitialReady() override;
  bool RewardedReady() override;
  void LoadInterstitial() override;
  void LoadRewarded() override;
  void ShowInterstitial() override;
  void ShowRewarded() override;
  void ShowMediationDebugger() override;

 private:
  void OnSdkInitializedEvent(const Platform::AdSdkConfiguration& configuration);
  void SetupInterstitial();
  void SetupRewarded();
  void Info(const char* line) const;

  Platform::World& world;
  Platform::AdMediationSdk* sdk = nullptr;
  bool sdkInitialized = false;
  bool interstitialInitialized = false;
  bool rewardedInitialized = false;
  std::string interstitialUnitId;
  std::string rewardedUnitId;
  std::string bannerUnitId;
  std::optional<bool> needsGdprConsent;
  Platform::CompositeDisposable handlers;
};

}  // namespace Moxel
