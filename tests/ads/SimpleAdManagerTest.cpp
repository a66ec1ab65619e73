// The simple ad manager keeps ads loaded on its own, and the kicker asks it for an interstitial every few calls.
#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "ads/SimpleAdManager.h"

using Platform::AdFormat;
using Kind = Platform::AdSdkEvent::Kind;
using Simple = Moxel::HcAd::AdManager;

namespace {

// A world with one simple manager that has not had its first frame. Tests step once to initialise
// it and then raise the SDK's initialised event to start the loads. The settings go in before the
// manager is built, and keysOnly has no effect when withSettings is false.
struct SimpleWorld {
  explicit SimpleWorld(bool withSettings = true, bool keysOnly = false) {
    if (withSettings) {
      if (keysOnly) w.UseConfig<AdsTest::KeysOnlyConfig>();
      else w.UseConfig<AdsTest::TestConfig>();
    }
    manager =
        w.tw.Build(R"({"objects": [{"name": "AdManager", "components": [{"type": "Moxel::HcAd::AdManager"}]}]})")[0]
            ->GetComponent<Simple>();
  }
  void Raise(Kind kind, AdFormat f) {
    w.Sdk().RaiseUnit(kind, f, f == AdFormat::Interstitial ? "SENTINEL-INTERSTITIAL" : "SENTINEL-REWARDED");
  }
  AdsTest::AdWorld w;
  Simple* manager = nullptr;
  // Refers into w, so it must stay declared after it.
  TestSupport::AdCallLog& calls = w.fakes.calls;
};

TEST(SimpleAdManager, InitialisesOnItsFirstFrameLoadsOnSdkReadyAndShowsWhatIsLoaded) {
  SimpleWorld s;
  // Both ads are ready from the start, so the refusal on the next line comes from the missing
  // first frame and not from a missing ad.
  s.w.Sdk().interstitialReady["SENTINEL-INTERSTITIAL"] = s.w.Sdk().rewardedReady["SENTINEL-REWARDED"] = true;
  EXPECT_FALSE(s.manager->TryShowInterstitial()) << "not before its first frame";
  EXPECT_TRUE(s.calls.Actions().empty());
  s.w.Step();
  EXPECT_TRUE(s.manager->IsInit());
  // Comparing the whole list fixes the order of the calls and also shows that nothing is loaded
  // before the SDK reports that it is initialised.
  EXPECT_EQ(s.calls.Actions(),
            (std::vector<std::string>{"SetSdkKey SENTINEL-SDK-KEY", "InitializeSdk",
                                      "Attribution.GetInstance SENTINEL-ATTRIBUTION", "Attribution.Connect"}));
  s.calls.Clear();
  s.w.Sdk().RaiseInitialized();
  EXPECT_EQ(s.calls.Actions(),
            (std::vector<std::string>{"LoadInterstitial SENTINEL-INTERSTITIAL", "LoadRewardedAd SENTINEL-REWARDED",
                                      "CreateBanner SENTINEL-BANNER BottomCenter"}));
  s.calls.Clear();
  EXPECT_TRUE(s.manager->TryShowInterstitial());
  EXPECT_TRUE(s.manager->TryShowRewardedAd());
  s.manager->ShowBanner();
  // Only the interstitial is withdrawn. The refused request must add no call, so the list below
  // still holds just the three that succeeded.
  s.w.Sdk().interstitialReady["SENTINEL-INTERSTITIAL"] = false;
  EXPECT_FALSE(s.manager->TryShowInterstitial());
  EXPECT_EQ(s.calls.Actions(),
            (std::vector<std::string>{"ShowInterstitial SENTINEL-INTERSTITIAL", "ShowRewardedAd SENTINEL-REWARDED",
                                      "ShowBanner SENTINEL-BANNER"}));
}

TEST(SimpleAdManager, EachKindReloadsAfterADisplayAndThreeSecondsOfGameTimeAfterAFailedLoad) {
  struct Case {
    AdFormat format;
    const char* load;
  };
  for (const Case& c : {Case{AdFormat::Interstitial, "LoadInterstitial SENTINEL-INTERSTITIAL"},
                        Case{AdFormat::Rewarded, "LoadRewardedAd SENTINEL-REWARDED"}}) {
    SCOPED_TRACE(c.load);
    SimpleWorld s;
    s.w.Step();
    s.w.Sdk().RaiseInitialized();
    // Both events must reload at once: no frame is stepped between raising the event and checking
    // for the load.
    for (Kind k : {Kind::Hidden, Kind::FailedToDisplay}) {
      s.calls.Clear();
      s.Raise(k, c.format);
      EXPECT_EQ(s.calls.Actions(), std::vector<std::string>{c.load});
    }
    s.calls.Clear();
    s.Raise(Kind::LoadFailed, c.format);
    s.Raise(Kind::LoadFailed, c.format);  // a newer failure replaces the pending retry
    // At sixty frames a second 170 frames are about 2.8 seconds, just short of the delay, and the
    // 20 after them bring it to about 3.2. Had both failures kept their retries, two loads would
    // appear there.
    s.w.Step(170);
    EXPECT_TRUE(s.calls.Actions().empty());
    s.w.Step(20);
    EXPECT_EQ(s.calls.Actions(), std::vector<std::string>{c.load});
    // Nearly seven more seconds show that the retry happens once and does not repeat without a new
    // failure.
    s.w.Step(400);
    EXPECT_EQ(s.calls.Count(c.load), 1u);
  }
}

TEST(SimpleAdManager, WithTheShippingSettingsNoUnitLoadsButTheSdksStartAndResumeReconnects) {
  SimpleWorld s(true, true);
  s.w.Step();
  s.w.Sdk().RaiseInitialized();
  // None of these requests may reach the SDK: the list checked after them still holds only the
  // four calls of the first frame.
  EXPECT_FALSE(s.manager->TryShowInterstitial());
  EXPECT_FALSE(s.manager->TryShowRewardedAd());
  s.manager->ShowBanner();
  EXPECT_EQ(s.calls.Actions(),
            (std::vector<std::string>{"SetSdkKey SENTINEL-SDK-KEY", "InitializeSdk",
                                      "Attribution.GetInstance SENTINEL-ATTRIBUTION", "Attribution.Connect"}));
  // Cleared so that the next list holds only what pausing and resuming cause: the attribution
  // service is connected again, while the SDK key is not set a second time.
  s.calls.Clear();
  s.w.tw.world.SetApplicationPaused(true);
  s.w.tw.world.SetApplicationPaused(false);
  EXPECT_EQ(s.calls.Actions(),
            (std::vector<std::string>{"Attribution.GetInstance SENTINEL-ATTRIBUTION", "Attribution.Connect"}));
}

TEST(SimpleAdManager, WithoutAKeyEverythingIsSilentlyOff) {
  SimpleWorld s(false);
  s.w.Step();
  s.w.Sdk().RaiseInitialized();
  s.w.tw.world.SetApplicationPaused(true);
  s.w.tw.world.SetApplicationPaused(false);
  EXPECT_FALSE(s.manager->IsInit());
  EXPECT_FALSE(s.manager->TryShowInterstitial());
  // The message is built only when the check fails, and then lines has a first entry to read.
  EXPECT_TRUE(s.calls.lines.empty()) << s.calls.lines[0];
  EXPECT_TRUE(s.w.tw.log.errors.empty());
}

TEST(AdKicker, AsksEveryIntervalthCallCountingFromTheStartCount) {
  struct Case {
    int interval, tryCount;
    std::vector<int> attempts;  // 1-based calls that reach the manager
  };
  // With interval 3 and a start count of 1, the second call brings the count to 3 and asks, and
  // after that every third call does: 2, 5, 8. With interval 2 and a start count of 0, the asking
  // calls are 2, 4, 6, 8.
  for (const Case& c : {Case{3, 1, {2, 5, 8}}, Case{1, 1, {1, 2, 3, 4, 5, 6, 7, 8}}, Case{2, 0, {2, 4, 6, 8}}}) {
    SCOPED_TRACE("interval " + std::to_string(c.interval));
    SimpleWorld s;
    s.w.Step();
    s.w.Sdk().RaiseInitialized();
    // The ad stays ready throughout, so an attempt that reaches the manager always leaves a
    // ShowInterstitial call to be counted.
    s.w.Sdk().interstitialReady["SENTINEL-INTERSTITIAL"] = true;
    auto* kicker =
        s.w.tw
            .Build(R"({"objects": [{"name": "Kicker", "components": [{"type": "Moxel::HcAd::AdKicker", "_interval": )" +
                   std::to_string(c.interval) + R"(, "_tryCount": )" + std::to_string(c.tryCount) + "}]}]}")[0]
            ->GetComponent<Moxel::HcAd::AdKicker>();
    std::vector<int> attempts;
    for (int call = 1; call <= 8; ++call) {
      // An attempt is recognised by the fake's count growing during the call.
      const size_t before = s.calls.Count("ShowInterstitial SENTINEL-INTERSTITIAL");
      kicker->TryShowInterstitialAd();
      if (s.calls.Count("ShowInterstitial SENTINEL-INTERSTITIAL") > before) attempts.push_back(call);
    }
    EXPECT_EQ(attempts, c.attempts);
  }
}

TEST(AdKicker, WithoutAManagerItSaysSoEveryTimeAndKeepsItsCount) {
  AdsTest::AdWorld w;
  auto* kicker =
      w.tw.Build(R"({"objects": [{"name": "Kicker", "components": [{"type": "Moxel::HcAd::AdKicker"}]}]})")[0]
          ->GetComponent<Moxel::HcAd::AdKicker>();
  kicker->TryShowInterstitialAd();
  kicker->TryShowInterstitialAd();
  EXPECT_EQ(w.tw.log.errors, (std::vector<std::string>{"AdManagerが見つかりません", "AdManagerが見つかりません"}));
  // A call that finds no manager does not advance the count, so failed calls bring the next
  // attempt no nearer.
  EXPECT_EQ(kicker->TryCount(), 1);
}

}  // namespace
