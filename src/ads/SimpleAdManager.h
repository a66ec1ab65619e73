#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/reactive/Disposable.h"

namespace Platform {
template <class T>
class TypeBuilder;
class AdMediationSdk;
struct AdUnitEvents;
}  // namespace Platform

namespace Moxel::HcAd {

namespace Secret {
class SecretConfig;
}

/// A self-contained ad manager for scenes that use it instead of the ad policy: initialises the mediation
/// SDK itself with the build's settings, keeps one interstitial and one rewarded ad loaded (reloading
/// after each display and 3 s of game time after a failed load) and shows one at once when asked, if
/// one is ready. An empty SDK key switches it off; an empty unit id, that kind.
class AdManager : public Platform::Behaviour {
 public:
  AdManager();
  ~AdManager() override;
  static void Describe(Platform::TypeBuilder<AdManager>& t);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  /// Shows the loaded interstitial and returns true; false before the first frame, when switched off or
  /// when none is ready.
  bool TryShowInterstitial();
  bool TryShowRewardedAd();
  void InitRewardedAds();
  void ShowBanner();

  /// True once the SDK key was set and initialisation started.
  bool IsInit() const { return isInit; }

  /// Seconds of game time before a failed load is tried again.
  static constexpr float kRetrySeconds = 3.0f;

 private:
  /// The reload handlers of one kind (none for its loaded event), then its first load.
  void InitAds(Platform::AdUnitEvents& events, Platform::Disposable& retry, void (AdManager::*load)());
  void InitInterstitialAds();
  void LoadInterstitial();
  void LoadRewardedAd();
  void InitBannerAds();
  void HideBanner();
  /// Runs a load again after kRetrySeconds, unless this component is gone by then.
  void LoadLater(Platform::Disposable& retry, void (AdManager::*load)());
  void ConnectAttribution();
  bool Guarded(const std::string& id) const { return isInit && !id.empty(); }

  std::unique_ptr<Secret::SecretConfig> config;
  bool isInit = false;
  Platform::AdMediationSdk* sdk = nullptr;
  Platform::CompositeDisposable handlers;
  Platform::Disposable interstitialRetry;
  Platform::Disposable rewardedRetry;
};

/// Asks the first active simple ad manager of the loaded scenes for an interstitial on every
/// _interval-th call (counting from _tryCount). A scene event, such as the end of a level, calls it.
class AdKicker : public Platform::Behaviour {
 public:
  static void Describe(Platform::TypeBuilder<AdKicker>& t);
  void TryShowInterstitialAd();

  int TryCount() const { return _tryCount; }

 private:
  int _interval = 3;
  int _tryCount = 1;
  Platform::Ref<AdManager> adManager;
};

}  // namespace Moxel::HcAd
