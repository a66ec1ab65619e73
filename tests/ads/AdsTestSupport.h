#pragma once
// Shared setup of the advertising tests: a world with the recording SDK fakes, the ad module, and helpers
// that bring the simulation to a known point.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdManager.h"
#include "ads/AdSdkWrapperDummy.h"
#include "ads/AdsModule.h"
#include "ads/GameAdManager.h"
#include "ads/SecretConfig.h"
#include "platform/ui/UiModule.h"
#include "support/FakeAdSdk.h"
#include "support/TestWorld.h"

namespace AdsTest {

/// Settings a test can recognise anywhere they might leak to.
class TestConfig : public Moxel::HcAd::Secret::SecretConfig {
 public:
  std::string sdkKey() const override { return "SENTINEL-SDK-KEY"; }
  std::string interstitialAdUnitId() const override { return "SENTINEL-INTERSTITIAL"; }
  std::string rewardedAdUnitId() const override { return "SENTINEL-REWARDED"; }
  std::string bannerAdUnitId() const override { return "SENTINEL-BANNER"; }
  std::string attributionApiKey() const override { return "SENTINEL-ATTRIBUTION"; }
};

/// What a store build ships: an SDK key and an attribution key, no ad units.
class KeysOnlyConfig : public Moxel::HcAd::Secret::SecretConfig {
 public:
  std::string sdkKey() const override { return "SENTINEL-SDK-KEY"; }
  std::string attributionApiKey() const override { return "SENTINEL-ATTRIBUTION"; }
};

inline constexpr float kDt = 1.0f / 60.0f;

/// A world with the fakes, the ad module and the UI; the app identifier is a development one unless
/// the test changes it before the ad policy initialises.
struct AdWorld {
  TestSupport::TestWorld tw;
  TestSupport::FakeAds fakes{tw.world};
  AdWorld() {
    tw.world.MakeCurrent();
    Platform::RegisterUi(tw.world, tw.types);
    Moxel::RegisterAds(tw.world, tw.types);
  }
  template <class Config>
  void UseConfig() {
    Moxel::HcAd::Secret::SecretConfigRegistry::Of(tw.world).Register<Config>();
  }
  void StoreBuild() { fakes.facts->identifier = "com.dustopolis.game"; }
  void Step(int frames = 1) { tw.Step(frames, kDt); }
  TestSupport::FakeAdMediationSdk& Sdk() { return *fakes.sdk; }
};

/// Queries the simulation's readiness until its 1 % draw comes up.
inline void MakeDummyReady(Moxel::AdSdkWrapperBase& dummy) {
  for (int i = 0; i < 100000 && !dummy.SdkReady(); ++i) {
  }
  ASSERT_TRUE(dummy.SdkReady());
}

}  // namespace AdsTest
