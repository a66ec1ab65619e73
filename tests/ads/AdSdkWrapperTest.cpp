// The two SDK wrappers: the real one over the recording SDK fake, and the on-screen simulation.
#include <gtest/gtest.h>

#include "ads/AdSdkWrapper.h"
#include "ads/AdSdkWrapperDummy.h"
#include "ads/AdsTestSupport.h"
#include "platform/ui/RectTransform.h"

using namespace Moxel;
using Platform::AdFormat;
using Kind = Platform::AdSdkEvent::Kind;

namespace {

/// Counts each callback by name, in order of arrival.
struct Recorder {
  // Checks both wrappers through the callbacks they fire, which this recorder lists in order of
  // arrival. For the real wrapper, tests raise events on the SDK fake and compare the recorded SDK
  // calls. For the simulation they advance the world and the wrapper frame by frame and measure
  // when ads load, appear and close. The simulation has to be made ready before its updates have
  // any effect.
  std::vector<std::string> calls;
  // The callbacks hold a pointer to this recorder, so it has to outlive every wrapper built with
  // them.
  AdSdkWrapperBase::Callbacks Make() {
    AdSdkWrapperBase::Callbacks c;
    c.OnInterstitialLoadFailed = [this] { calls.push_back("OnInterstitialLoadFailed"); };
    c.OnInterstitialFailedToDisplay = [this] { calls.push_back("OnInterstitialFailedToDisplay"); };
    c.OnInterstitialDisplayed = [this] { calls.push_back("OnInterstitialDisplayed"); };
    c.OnInterstitialHidden = [this] { calls.push_back("OnInterstitialHidden"); };
    c.OnRewardedLoadFailed = [this] { calls.push_back("OnRewardedLoadFailed"); };
    c.OnRewardedFailedToDisplay = [this] { calls.push_back("OnRewardedFailedToDisplay"); };
    c.OnRewardedDisplayed = [this] { calls.push_back("OnRewardedDisplayed"); };
    c.OnRewardedReceivedReward = [this] { calls.push_back("OnRewardedReceivedReward"); };
    c.OnRewardedHidden = [this] { calls.push_back("OnRewardedHidden"); };
    return c;
  }
};

class RealWrapper : public ::testing::Test {
 protected:
  std::unique_ptr<AdSdkWrapper> Make(const std::string& key, const std::string& i = "unit-i",
                                     const std::string& r = "unit-r", const std::string& b = "unit-b") {
    return std::make_unique<AdSdkWrapper>(w.tw.world, rec.Make(), key, i, r, b);
  }
  AdsTest::AdWorld w;
  // A reference into w, so w must be declared first.
  TestSupport::AdCallLog& calls = w.fakes.calls;
  Recorder rec;
};

TEST_F(RealWrapper, AnEmptyKeyNeverTouchesTheSdkAndIsNeverReady) {
  auto wrapper = Make("");
  // The event is raised anyway, to show that this wrapper does not react to it.
  w.Sdk().RaiseInitialized();
  wrapper->Start();
  wrapper->StartBanner();
  wrapper->ShowMediationDebugger();
  EXPECT_FALSE(wrapper->SdkReady());
  EXPECT_TRUE(calls.lines.empty()) << calls.lines[0];
  EXPECT_TRUE(w.tw.log.infos.empty());
}

TEST_F(RealWrapper, ConsentStateDecidesTheConsentCallAndStartSetsUpAndLoadsBothUnits) {
  struct Case {
    Platform::ConsentDialogState state;
    std::optional<bool> needs;
    bool consentCall;
  };
  // Only Applies leads to a consent call. Unknown gives no answer at all, which is kept apart from
  // the definite false of DoesNotApply.
  for (const Case& c : {Case{Platform::ConsentDialogState::Unknown, std::nullopt, false},
                        Case{Platform::ConsentDialogState::Applies, true, true},
                        Case{Platform::ConsentDialogState::DoesNotApply, false, false}}) {
    SCOPED_TRACE(Platform::ToString(c.state));
    calls.Clear();
    w.tw.log.infos.clear();
    auto wrapper = Make("key");
    // Constructing the wrapper is enough to start the SDK, and the key is set before
    // initialisation begins.
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"SetSdkKey key", "InitializeSdk"}));
    EXPECT_FALSE(wrapper->SdkReady());
    w.Sdk().RaiseInitialized(c.state);
    EXPECT_TRUE(wrapper->SdkReady());
    EXPECT_EQ(wrapper->NeedsGdprConsent(), c.needs);
    EXPECT_TRUE(w.tw.log.HasInfo(std::string("AdSdkConfiguration.consentDialogState: ") + Platform::ToString(c.state)));
    calls.Clear();
    wrapper->Start();
    std::vector<std::string> expected;
    // Consent comes first in the list, because it has to be passed on before the first ad is
    // requested.
    if (c.consentCall) expected.push_back("SetHasUserConsent true");
    expected.insert(expected.end(), {"LoadInterstitial unit-i", "LoadRewardedAd unit-r"});
    EXPECT_EQ(calls.Actions(), expected);
  }
}

TEST_F(RealWrapper, EachSdkEventReachesItsCallbackAndReadinessIsPolled) {
  auto wrapper = Make("key");
  w.Sdk().RaiseInitialized();
  w.Sdk().interstitialReady["unit-i"] = true;  // already loaded: Start asks for no load
  wrapper->Start();
  EXPECT_FALSE(calls.Has("LoadInterstitial unit-i"));
  EXPECT_TRUE(calls.Has("LoadRewardedAd unit-r"));
  struct Case {
    Kind kind;
    AdFormat format;
    const char* callback;
  };
  // The last row has no callback: a Loaded event is expected to pass unnoticed, since readiness is
  // polled instead.
  for (const Case& c : {Case{Kind::LoadFailed, AdFormat::Interstitial, "OnInterstitialLoadFailed"},
                        Case{Kind::FailedToDisplay, AdFormat::Interstitial, "OnInterstitialFailedToDisplay"},
                        Case{Kind::Displayed, AdFormat::Interstitial, "OnInterstitialDisplayed"},
                        Case{Kind::Hidden, AdFormat::Interstitial, "OnInterstitialHidden"},
                        Case{Kind::LoadFailed, AdFormat::Rewarded, "OnRewardedLoadFailed"},
                        Case{Kind::FailedToDisplay, AdFormat::Rewarded, "OnRewardedFailedToDisplay"},
                        Case{Kind::Displayed, AdFormat::Rewarded, "OnRewardedDisplayed"},
                        Case{Kind::Hidden, AdFormat::Rewarded, "OnRewardedHidden"},
                        Case{Kind::Loaded, AdFormat::Interstitial, nullptr}}) {
    rec.calls.clear();
    // The id is deliberately not a configured one. It shows that events are told apart by kind and
    // format rather than by unit, and it gives the log check below something to look for.
    w.Sdk().RaiseUnit(c.kind, c.format, "any-unit", 7);
    if (c.callback) EXPECT_EQ(rec.calls, std::vector<std::string>{c.callback});
    else EXPECT_TRUE(rec.calls.empty()) << "no handler for the loaded event";
  }
  rec.calls.clear();
  w.Sdk().Raise(Platform::AdSdkEvent::Reward("unit-r", {"coins", 1}));
  EXPECT_EQ(rec.calls, std::vector<std::string>{"OnRewardedReceivedReward"});
  EXPECT_TRUE(w.tw.log.HasInfo("OnInterstitialHiddenEvent: interstitial unit"));
  EXPECT_FALSE(w.tw.log.HasInfo("any-unit")) << "unit ids stay out of the log";

  EXPECT_TRUE(wrapper->InterstitialReady());
  EXPECT_FALSE(wrapper->RewardedReady());
  calls.Clear();
  wrapper->ShowInterstitial();
  // Cleared between the two requests, so that the callback found below can only come from
  // ShowRewarded.
  rec.calls.clear();
  wrapper->ShowRewarded();
  // Only the loaded interstitial reaches the SDK. The rewarded request makes no show call and is
  // answered through the callback, so the caller still hears about it.
  EXPECT_EQ(calls.Actions(), std::vector<std::string>{"ShowInterstitial unit-i"});
  EXPECT_EQ(rec.calls, std::vector<std::string>{"OnRewardedLoadFailed"})
      << "not ready: the load-failed callback instead";
}

TEST_F(RealWrapper, EmptyUnitIdsSwitchTheirKindOff) {
  auto wrapper = Make("key", "", "unit-r", "");
  w.Sdk().RaiseInitialized();
  wrapper->Start();
  // Drops the rewarded load made by Start, so the final check covers only the calls below.
  calls.Clear();
  w.Sdk().RaiseUnit(Kind::Hidden, AdFormat::Interstitial, "x");
  EXPECT_TRUE(rec.calls.empty()) << "no interstitial handlers were registered";
  EXPECT_FALSE(wrapper->InterstitialReady());
  wrapper->LoadInterstitial();
  wrapper->ShowInterstitial();
  // A single entry covers both calls above: the load is silently ignored, while the show request
  // reports a failed load.
  EXPECT_EQ(rec.calls, std::vector<std::string>{"OnInterstitialLoadFailed"});
  EXPECT_FALSE(wrapper->StartBanner());
  wrapper->HideBanner();
  EXPECT_TRUE(calls.Actions().empty()) << calls.Actions()[0];
}

TEST_F(RealWrapper, TheBannerIsCreatedWhiteAtTheBottomThenShownAndHidden) {
  auto wrapper = Make("key");
  EXPECT_FALSE(wrapper->StartBanner()) << "before initialisation nothing happens";
  w.Sdk().RaiseInitialized();
  calls.Clear();
  // The return value says nothing about success here, as the calls listed below are made all the
  // same. The simulation returns true instead.
  EXPECT_FALSE(wrapper->StartBanner()) << "the result is always false";
  wrapper->HideBanner();
  wrapper->ShowMediationDebugger();
  EXPECT_EQ(calls.lines,
            (std::vector<std::string>{"CreateBanner unit-b BottomCenter", "SetBannerBackgroundColor unit-b white",
                                      "ShowBanner unit-b", "HideBanner unit-b", "ShowMediationDebugger"}));
}

TEST_F(RealWrapper, AReplacedWrapperNoLongerAnswersSdkEvents) {
  auto wrapper = Make("key");
  w.Sdk().RaiseInitialized();
  wrapper->Start();
  // Destroying the wrapper has to end its subscriptions to unit events and to the initialized
  // event; otherwise the events raised below would call into a destroyed object.
  wrapper.reset();
  w.Sdk().RaiseUnit(Kind::Hidden, AdFormat::Interstitial, "unit-i");
  w.Sdk().RaiseInitialized();
  EXPECT_TRUE(rec.calls.empty());
}

class DummyWrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    parent = w.tw.world.CreateObject("GameAdManager");
    dummy = std::make_unique<AdSdkWrapperDummy>(w.tw.world, rec.Make(), &parent->GetTransform(), true);
  }
  // Moves the world on first and then the wrapper, whose loading and display timers run only in
  // Update.
  void Frame() {
    w.Step();
    dummy->Update();
  }
  /// Ready SDK, overlay built, both units loaded.
  void StartAndLoad() {
    AdsTest::MakeDummyReady(*dummy);
    dummy->Start();
    // Loads take a random time of up to three seconds. The limit keeps the loop finite, and the
    // assertion after it reports a load that never finished.
    for (int i = 0; i < 400 && !(dummy->InterstitialReady() && dummy->RewardedReady()); ++i) Frame();
    ASSERT_TRUE(dummy->InterstitialReady() && dummy->RewardedReady());
    EXPECT_TRUE(w.tw.log.HasInfo("Dummy Interstitial Loaded."));
    EXPECT_TRUE(w.tw.log.HasInfo("Dummy Rewarded Loaded."));
  }
  // False also before Start, when the image does not exist yet.
  bool ImageShown() const { return dummy->GetImage() && dummy->GetImage()->IsEnabled(); }

  AdsTest::AdWorld w;
  Recorder rec;
  Platform::SceneObject* parent = nullptr;
  // Declared last and so destroyed first, while the world, the recorder and the parent object it
  // uses still exist.
  std::unique_ptr<AdSdkWrapperDummy> dummy;
};

TEST_F(DummyWrapper, StartBuildsTheOverlayAboveEverythingWithBothPlaceholdersHidden) {
  AdsTest::MakeDummyReady(*dummy);
  dummy->Start();
  Platform::Canvas* canvas = dummy->GetCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->GetSceneObject().Name(), "dummyAdCanvas");
  EXPECT_EQ(canvas->GetSortingOrder(), 32767);
  EXPECT_EQ(canvas->GetTransform().GetParent(), &parent->GetTransform());
  struct Case {
    Platform::Image* image;
    const char* name;
    Platform::Vector2 min, max, pivot;
  };
  // With no size delta, the anchors alone set the size: 0.1 to 0.9 covers the middle 80 % of the
  // canvas each way, and the banner spans the full width and the lowest tenth.
  for (const Case& c : {Case{dummy->GetImage(), "dummyAdImage", {0.1f, 0.1f}, {0.9f, 0.9f}, {0.5f, 0.5f}},
                        Case{dummy->GetBannerImage(), "dummyBannerImage", {0, 0}, {1, 0.1f}, {0.5f, 0}}}) {
    ASSERT_NE(c.image, nullptr);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.image->GetSceneObject().Name(), c.name);
    EXPECT_EQ(c.image->GetTransform().GetParent(), &canvas->GetTransform());
    auto* rect = c.image->GetComponent<Platform::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->GetAnchorMin(), c.min);
    EXPECT_EQ(rect->GetAnchorMax(), c.max);
    EXPECT_EQ(rect->GetPivot(), c.pivot);
    EXPECT_EQ(rect->GetSizeDelta(), (Platform::Vector2{0, 0}));
    EXPECT_EQ(rect->GetAnchoredPosition(), (Platform::Vector2{0, 0}));
    EXPECT_EQ(c.image->GetColor(), (Platform::Color{1, 0, 0, 0.5f}));
    EXPECT_FALSE(c.image->IsEnabled());
  }
  EXPECT_TRUE(dummy->StartBanner());
  EXPECT_TRUE(dummy->GetBannerImage()->IsEnabled());
  dummy->HideBanner();
  EXPECT_FALSE(dummy->GetBannerImage()->IsEnabled());
  EXPECT_TRUE(w.tw.log.HasInfo("Disable banner"));
  EXPECT_EQ(dummy->InterstitialLoadState(), AdSdkWrapperDummy::LoadState::Loading);
  EXPECT_EQ(dummy->RewardedLoadState(), AdSdkWrapperDummy::LoadState::Loading);
  // The load time is picked at random, so only its range of 0.5 to 3 seconds can be checked.
  EXPECT_GE(dummy->InterstitialLoadTimer(), 0.5f);
  EXPECT_LE(dummy->InterstitialLoadTimer(), 3.0f);

  Platform::SceneObject* overlay = &canvas->GetSceneObject();
  // Taken before the reset, because the raw pointer cannot tell afterwards whether the object
  // still exists.
  const Platform::Ref<Platform::SceneObject> ref(overlay);
  dummy.reset();
  w.Step();
  EXPECT_FALSE(ref) << "the overlay goes with the simulation";
}

TEST_F(DummyWrapper, AdsComeOnScreenAndCloseOnTheirTimesAndTheRewardComesJustBeforeClosing) {
  StartAndLoad();
  struct Case {
    const char* kind;
    float onScreenAfter, closedAfter;
    std::vector<std::string> callbacks;
  };
  // The first time runs from the request to the image, the second from the image to its closing. A
  // rewarded ad therefore takes about 1 + 2 = 3 seconds in all.
  for (const Case& c :
       {Case{"interstitial", 0.5f, 2.0f, {"OnInterstitialDisplayed", "OnInterstitialHidden"}},
        Case{"rewarded", 1.0f, 2.0f, {"OnRewardedDisplayed", "OnRewardedReceivedReward", "OnRewardedHidden"}}}) {
    SCOPED_TRACE(c.kind);
    const bool interstitial = std::string(c.kind) == "interstitial";
    rec.calls.clear();
    if (interstitial) dummy->ShowInterstitial();
    else dummy->ShowRewarded();
    int frame = 0, shownAt = -1, closedAt = -1;
    while (closedAt < 0 && frame < 600) {
      Frame();
      ++frame;
      // The closing frame is looked for only once the image has been seen; otherwise the hidden
      // image of the first frame would count as closed.
      if (shownAt < 0 && ImageShown()) shownAt = frame;
      if (shownAt >= 0 && closedAt < 0 && !ImageShown()) closedAt = frame;
    }
    // One frame takes the request and the timers run from the next; float steps may cost one more.
    EXPECT_NEAR(static_cast<float>(shownAt) * AdsTest::kDt, c.onScreenAfter, 2.5f * AdsTest::kDt);
    EXPECT_NEAR(static_cast<float>(closedAt - shownAt) * AdsTest::kDt, c.closedAfter, 1.5f * AdsTest::kDt);
    EXPECT_EQ(rec.calls, c.callbacks);
    EXPECT_FALSE(interstitial ? dummy->InterstitialReady() : dummy->RewardedReady())
        << "the unit stays unloaded until asked to load again";
    // One more frame, to show that a closed ad does not fire its callbacks again.
    Frame();
    EXPECT_EQ(rec.calls, c.callbacks);
    if (interstitial) dummy->LoadInterstitial();
    else dummy->LoadRewarded();
    EXPECT_EQ(interstitial ? dummy->InterstitialLoadState() : dummy->RewardedLoadState(),
              AdSdkWrapperDummy::LoadState::Loading);
    if (interstitial)
      while (!dummy->InterstitialReady()) Frame();
  }
}

TEST_F(DummyWrapper, ARequestWhileStillLoadingIsNotRemembered) {
  AdsTest::MakeDummyReady(*dummy);
  dummy->Start();
  // Asked while the unit is still loading. The frames below are enough for the load to finish, yet
  // no ad appears: the request is dropped, not queued.
  dummy->ShowInterstitial();
  for (int i = 0; i < 400; ++i) Frame();
  EXPECT_TRUE(dummy->InterstitialReady());
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_FALSE(ImageShown());
}

TEST_F(DummyWrapper, ARequestMadeFromAnEndCallbackIsKept) {
  StartAndLoad();
  dummy = std::make_unique<AdSdkWrapperDummy>(
      w.tw.world,
      [&] {
        auto c = rec.Make();
        // Replaces just this one callback. It reads the dummy member when it runs, by which time
        // that is the new wrapper and not the one being replaced.
        c.OnRewardedHidden = [this] {
          rec.calls.push_back("OnRewardedHidden");
          dummy->ShowInterstitial();
        };
        return c;
      }(),
      &parent->GetTransform(), true);
  StartAndLoad();
  dummy->ShowRewarded();
  // Five callbacks are expected, three from the rewarded ad and two from the interstitial. The
  // second request arrives in the middle of the wrapper's own update, so finishing the first ad
  // must not clear it.
  for (int i = 0; i < 600 && rec.calls.size() < 5; ++i) Frame();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"OnRewardedDisplayed", "OnRewardedReceivedReward", "OnRewardedHidden",
                                                 "OnInterstitialDisplayed", "OnInterstitialHidden"}));
}

TEST_F(DummyWrapper, ReadinessComesAtRandomAndStaysAndNothingRunsBeforeIt) {
  int queries = 0;
  while (!dummy->SdkReady()) ++queries;
  EXPECT_GT(queries, 0) << "1 % a query: becoming ready at the first query is rare with this seed";
  // Once ready, the answer no longer depends on chance; a thousand further queries must all agree.
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(dummy->SdkReady());

  // Nobody asks this wrapper whether its SDK is ready, and only that query can make it so. Its
  // loads therefore stand still for 400 frames, which would otherwise be enough to finish them.
  auto fresh = std::make_unique<AdSdkWrapperDummy>(w.tw.world, rec.Make(), &parent->GetTransform(), true);
  fresh->Start();
  for (int i = 0; i < 400; ++i) {
    w.Step();
    fresh->Update();
  }
  EXPECT_FALSE(fresh->InterstitialReady()) << "the simulation does not step before its SDK is ready";
}

TEST_F(DummyWrapper, ConsentIsEmulatedOnlyWhileOnline) {
  EXPECT_EQ(dummy->NeedsGdprConsent(), true);
  w.fakes.facts->reachability = Platform::NetworkReachability::NotReachable;
  // Built after the network has gone, so this covers a wrapper that is offline from the start, not
  // one that loses its connection later. It gives no answer rather than false.
  AdSdkWrapperDummy offline(w.tw.world, rec.Make(), nullptr, true);
  EXPECT_EQ(offline.NeedsGdprConsent(), std::nullopt);
}

}  // namespace
