// The game's ad policy: the singleton, the choice of SDK, pacing, success flags, rewarded availability,
// the boot component and the hidden debugger gesture.
#include <gtest/gtest.h>

#include "ads/AdSdkWrapper.h"
#include "ads/AdStarter.h"
#include "ads/AdsTestSupport.h"
#include "ads/MediationDebuggerButton.h"
#include "platform/task/Task.h"
#include "platform/ui/Button.h"

using namespace Moxel;
using HcAd::GameAdManager;
using Error = AdManager::ErrorType;
using State = AdManager::StateType;
using Platform::AdFormat;
using Kind = Platform::AdSdkEvent::Kind;

namespace {

// Drives the game's ad manager against a fake SDK that records calls, and checks what reaches that
// SDK and what the caller hears back. StartedOnTheSdk brings the manager to idle, Feed connects
// the streams for game starts, game ends and levels, and Raise plays the SDK's part by sending
// events for an ad unit. Results of show requests collect in the ends list in the order they
// arrive. The manager belongs to the current world, so a test that creates a second world talks to
// that world's manager until it switches back.
class Policy : public ::testing::Test {
 protected:
  // Looked up on each call instead of being kept, because tests destroy the manager or change the
  // current world.
  GameAdManager& Ads() { return GameAdManager::Instance(); }
  /// A store build on the fake SDK with the test's settings, started and idle.
  void StartedOnTheSdk() {
    // The identifier and the settings must be in place before Initialize, which chooses the
    // wrapper by the one and hands the SDK key from the other to the SDK.
    w.StoreBuild();
    w.UseConfig<AdsTest::TestConfig>();
    Ads().Initialize(nullptr, false);
    // The start waits for the SDK, so the state is still Initializing a frame later and moves to
    // Idle after the initialized event.
    Ads().StartAdWhenReady().Forget(Ads());
    w.Step();
    EXPECT_EQ(Ads().Inner().State(), State::Initializing);
    w.Sdk().RaiseInitialized();
    w.Step();
    ASSERT_EQ(Ads().Inner().State(), State::Idle);
    w.Sdk().interstitialReady["SENTINEL-INTERSTITIAL"] = w.Sdk().rewardedReady["SENTINEL-REWARDED"] = true;
  }
  // The level property gives its current value on subscription, so this call already delivers one
  // level before any test changes it.
  void Feed() { Ads().InitializeStream(started.AsObservable(), ended.AsObservable(), level.AsObservable()); }
  std::function<void(bool)> End() {
    return [this](bool ok) { ends.push_back(ok); };
  }
  // Any format other than Interstitial gets the rewarded unit's id, so this helper does not serve
  // banners.
  void Raise(Kind kind, AdFormat f) {
    w.Sdk().RaiseUnit(kind, f, f == AdFormat::Interstitial ? "SENTINEL-INTERSTITIAL" : "SENTINEL-REWARDED");
  }
  // The reward has to arrive before Hidden: a rewarded ad closed without one ends as Skipped and
  // reports false.
  void ShowAndClose(AdFormat f) {
    if (f == AdFormat::Interstitial) Ads().ShowInterstitial(nullptr, End());
    else Ads().ShowRewardedAd("p", nullptr, End());
    Raise(Kind::Displayed, f);
    if (f == AdFormat::Rewarded) w.Sdk().Raise(Platform::AdSdkEvent::Reward("SENTINEL-REWARDED", {}));
    Raise(Kind::Hidden, f);
  }

  AdsTest::AdWorld w;
  Platform::Subject<Platform::Unit> started, ended;
  Platform::ReactiveProperty<int> level{0};
  std::vector<bool> ends;
};

TEST_F(Policy, InstanceMakesOneSurvivingManagerPerWorldAndNeverSearchesTheScene) {
  // A manager put into the scene by hand is not adopted: Existing stays null and Instance creates
  // an object of its own.
  Platform::SceneObject* placed = w.tw.world.CreateObject("Placed");
  placed->AddComponent<GameAdManager>();
  EXPECT_EQ(GameAdManager::Existing(), nullptr);
  GameAdManager& a = Ads();
  EXPECT_EQ(&Ads(), &a);
  EXPECT_NE(&a.GetSceneObject(), placed);
  EXPECT_EQ(a.GetSceneObject().Name(), "GameAdManager");
  EXPECT_TRUE(a.GetSceneObject().IsPersistent());
  w.tw.world.UnloadScene();
  EXPECT_EQ(GameAdManager::Existing(), &a) << "kept across a scene load";

  w.tw.world.Destroy(&a.GetSceneObject());
  w.Step();
  EXPECT_EQ(GameAdManager::Existing(), nullptr);
  // The new manager is checked for being alive, not for a different address, since memory freed by
  // the old one may be reused.
  GameAdManager& b = Ads();
  EXPECT_TRUE(b.IsAlive());

  // Creating this world makes it current, so the lookups below go to it until the first world is
  // made current again.
  AdsTest::AdWorld other;
  EXPECT_EQ(GameAdManager::Existing(), nullptr) << "each world has its own";
  EXPECT_NE(&GameAdManager::Instance(), &b);
  w.tw.world.MakeCurrent();
  EXPECT_EQ(GameAdManager::Existing(), &b);
}

TEST_F(Policy, DevelopmentBuildsAndTheEditorGetTheSimulationOthersTheSdk) {
  struct Case {
    const char* identifier;
    bool editor;
    bool simulation;
  };
  // The lower-case "dev" counts at the start of the identifier as well as at its end, while "DEV"
  // does not. The editor gets the simulation even with the store identifier.
  for (const Case& c : {Case{"com.dustopolis.game.dev", false, true}, Case{"devtools", false, true},
                        Case{"com.dustopolis.game", true, true}, Case{"com.dustopolis.game", false, false},
                        Case{"com.dustopolis.game.DEV", false, false}}) {
    SCOPED_TRACE(c.identifier);
    // A new world per case brings a new manager, so no wrapper or recorded call carries over from
    // the case before.
    AdsTest::AdWorld fresh;
    fresh.fakes.facts->identifier = c.identifier;
    fresh.tw.world.SetEditor(c.editor);
    fresh.UseConfig<AdsTest::TestConfig>();
    GameAdManager::Instance().Initialize(nullptr, true);
    AdSdkWrapperBase* wrapper = GameAdManager::Instance().Inner().Wrapper();
    EXPECT_EQ(dynamic_cast<AdSdkWrapperDummy*>(wrapper) != nullptr, c.simulation);
    EXPECT_EQ(fresh.fakes.calls.Has("SetSdkKey SENTINEL-SDK-KEY"), !c.simulation);
    EXPECT_EQ(fresh.tw.log.HasInfo("#AD#"), !c.simulation);
  }
}

TEST_F(Policy, WithoutASettingsClassTheRealPathWaitsForEverAndTouchesNothing) {
  w.StoreBuild();
  ASSERT_FALSE(HcAd::Secret::SecretConfigRegistry::Of(w.tw.world).HasRegistration())
      << "this test binary has no settings file";
  Ads().Initialize(nullptr, false);
  Ads().StartAdWhenReady().Forget(Ads());
  Feed();
  // With a ready SDK this level change would start the banner; here it must leave no trace in the
  // calls.
  level.SetValue(1);
  w.Step(600);
  EXPECT_EQ(Ads().Inner().State(), State::Initializing);
  EXPECT_FALSE(Ads().ready());
  EXPECT_FALSE(Ads().IsBannerStarted());
  // The streamed message is evaluated only when the check fails, so the first element is not read
  // from an empty list.
  EXPECT_TRUE(w.fakes.calls.lines.empty()) << w.fakes.calls.lines[0];
}

TEST_F(Policy, InterstitialsArePacedByPlayFreeTimeSinceTheLastNormalEnd) {
  StartedOnTheSdk();
  // The steps share one manager, so each starts from the timer, interval and streams the previous
  // ones left; reordering them changes the expected results.
  struct Step {
    const char* what;
    std::function<void()> act;
    bool requested;
  };
  // Each step ends with a request; `requested` says whether it reached the SDK.
  const std::vector<Step> steps = {
      {"right after creation (timer 0, interval 0)", [] {}, true},
      {"after a level change, with no play-free time",
       [&] {
         // The level change sets the interval to 1 second while the timer still stands at 0, so
         // the request is refused.
         Feed();
         level.SetValue(1);
       },
       false},
      {"half a second after a game end",
       [&] {
         // 30 frames at 1/60 second make 0.5 seconds, short of the interval of 1. The refused
         // request does not reset the timer, so the next step's 31 frames bring it to 61/60, just
         // past the limit.
         ended.OnNext({});
         w.Step(30);
       },
       false},
      {"a full second after it", [&] { w.Step(31); }, true},
      {"a game start stops the timer",
       [&] {
         // The last ad set the timer to 0 and the game start stops it, so these 2 seconds add
         // nothing.
         started.OnNext({});
         w.Step(120);
       },
       false},
      {"disabled, even after long play-free time",
       [&] {
         // The timer runs for 2 seconds, twice the interval, so pacing alone would let this
         // request through.
         ended.OnNext({});
         w.Step(120);
         Ads().disableAd();
       },
       false},
      {"a rewarded ad that ends normally resets it",
       [&] {
         // With an interval of 0, a timer that has just been reset to 0 is enough, as in the first
         // step.
         ShowAndClose(AdFormat::Rewarded);
         Ads().SetInterstitialInterval(0);
       },
       true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    w.fakes.calls.Clear();
    // Drops results produced by the step's own action, such as the rewarded ad's, so that the list
    // holds the request's result alone.
    ends.clear();
    Ads().ShowInterstitial(nullptr, End());
    EXPECT_EQ(w.fakes.calls.Has("ShowInterstitial SENTINEL-INTERSTITIAL"), s.requested);
    // The ad must be closed here, or the next step's request would be refused because an ad is
    // still running.
    if (s.requested) {
      Raise(Kind::Displayed, AdFormat::Interstitial);
      Raise(Kind::Hidden, AdFormat::Interstitial);
      EXPECT_EQ(Ads().InterstitialTimer(), 0.0f);
    }
    // A refused request answers at once with false and a shown one with true after Hidden, so
    // there is exactly one result either way.
    EXPECT_EQ(ends, std::vector<bool>{s.requested});
  }
  EXPECT_TRUE(w.tw.log.HasInfo("PD AdManager.ShowInterstitial timer=0 / 0"));
  EXPECT_TRUE(w.tw.log.HasInfo("AdManager.OnEnd : None"));
}

TEST_F(Policy, EveryEndThatIsNotNormalReachesTheCallerAsFalse) {
  StartedOnTheSdk();
  Ads().ShowRewardedAd("p", nullptr, End());
  Raise(Kind::Displayed, AdFormat::Rewarded);
  Raise(Kind::Hidden, AdFormat::Rewarded);  // no reward
  // The streams are not connected in this test, so the interval is still 0 and pacing does not
  // hold the request back.
  Ads().ShowInterstitial(nullptr, End());
  Ads().OnTimeout();
  w.Sdk().interstitialReady["SENTINEL-INTERSTITIAL"] = false;
  Ads().ShowInterstitial(nullptr, End());  // not loaded
  EXPECT_EQ(ends, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(w.tw.log.HasInfo("AdManager.OnEnd : Skipped"));
  EXPECT_TRUE(w.tw.log.HasInfo("AdManager.OnEnd : Timeout"));
  EXPECT_TRUE(w.tw.log.HasInfo("AdManager.OnEnd : NotLoaded"));
}

TEST_F(Policy, ASecondRequestDuringAnAdGetsFalseAndLeavesTheFirstAlone) {
  StartedOnTheSdk();
  // The two begin callbacks add 1 and 10, so the final total tells which of them ran: 1 means the
  // first alone.
  int begins = 0;
  Ads().ShowInterstitial([&] { ++begins; }, End());
  Ads().ShowRewardedAd(
      "p", [&] { begins += 10; }, [&](bool ok) { ends.push_back(ok); });
  EXPECT_EQ(ends, std::vector<bool>{false});
  Raise(Kind::Displayed, AdFormat::Interstitial);
  Raise(Kind::Hidden, AdFormat::Interstitial);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, (std::vector<bool>{false, true}));
}

TEST_F(Policy, RewardedAvailabilityIsPublishedOnSubscriptionAndThenOnlyOnChanges) {
  StartedOnTheSdk();
  w.Sdk().rewardedReady["SENTINEL-REWARDED"] = false;
  std::vector<bool> seen;
  Platform::Disposable d = Ads().RewardedAdReadyStream().Subscribe([&](const bool& v) { seen.push_back(v); });
  // Half a second without a change must add nothing after the first false; the 120 frames below
  // likewise yield a single true.
  w.Step(30);
  w.Sdk().rewardedReady["SENTINEL-REWARDED"] = true;
  w.Step(120);
  w.Sdk().interstitialReady["SENTINEL-INTERSTITIAL"] = true;
  Ads().ShowInterstitial(nullptr, nullptr);  // nothing is available while an ad runs
  w.Step(2);
  d.Dispose();
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(Policy, TheBannerStartsOnALevelChangeOnceTheSdkIsReadyAndOnlyOnce) {
  w.StoreBuild();
  w.UseConfig<AdsTest::TestConfig>();
  // Connected before the SDK exists, so the value sent on subscription cannot start the banner and
  // a later level change has to.
  Feed();
  EXPECT_FALSE(Ads().IsBannerStarted()) << "the level value's first emission found no SDK";
  StartedOnTheSdk();
  w.fakes.calls.Clear();
  level.SetValue(1);
  level.SetValue(2);
  EXPECT_EQ(w.fakes.calls.Count("ShowBanner SENTINEL-BANNER"), 1u);
  EXPECT_EQ(Ads().InterstitialFrequency(), 1.0f);
}

TEST_F(Policy, ResumingReconnectsAttributionAndPausingDoesNothing) {
  StartedOnTheSdk();
  // Starting up leaves calls of its own, and the checks below compare the complete list.
  w.fakes.calls.Clear();
  w.tw.world.SetApplicationPaused(true);
  EXPECT_TRUE(w.fakes.calls.lines.empty());
  w.tw.world.SetApplicationPaused(false);
  EXPECT_EQ(w.fakes.calls.Actions(),
            (std::vector<std::string>{"Attribution.GetInstance SENTINEL-ATTRIBUTION", "Attribution.Connect"}));
}

TEST_F(Policy, TheStarterBootsTheSimulationAndASecondStarterStartsItAgain) {
  auto roots = w.tw.Build(R"({"objects": [{"name": "Boot", "components": [{"type": "Game::AdStarter"}]}]})");
  // The simulation becomes ready by a 1 % draw on each query, so the number of frames varies; the
  // cap ends the wait if it never comes up.
  int frames = 0;
  while (Ads().Inner().State() != State::Idle && frames++ < 5000) w.Step();
  ASSERT_EQ(Ads().Inner().State(), State::Idle);
  EXPECT_NE(dynamic_cast<AdSdkWrapperDummy*>(Ads().Inner().Wrapper()), nullptr);
  EXPECT_EQ(Ads().needsGdprConsent(), true) << "the simulation emulates consent rules while online";
  AdSdkWrapperBase* first = Ads().Inner().Wrapper();

  // Unloading removes the first starter but not the persistent manager, so the second starter
  // meets one that already has a wrapper.
  w.tw.world.UnloadScene();
  w.tw.Build(R"({"objects": [{"name": "Boot", "components": [{"type": "Game::AdStarter"}]}]})");
  w.Step();
  EXPECT_NE(Ads().Inner().Wrapper(), first);
  for (frames = 0; Ads().Inner().State() != State::Idle && frames < 5000; ++frames) w.Step();
  EXPECT_EQ(Ads().Inner().State(), State::Idle);
  w.Step();
  std::vector<Platform::SceneObject*> canvases;
  for (Platform::Transform* t : Ads().GetTransform().Children()) canvases.push_back(&t->GetSceneObject());
  EXPECT_EQ(canvases.size(), 1u) << "the replaced simulation took its overlay with it";
  EXPECT_TRUE(w.tw.log.errors.empty()) << w.tw.log.errors[0];
  (void)roots;
}

TEST_F(Policy, FiveQuickTapsOnTheHiddenButtonOpenTheDebuggerOnce) {
  struct Case {
    int taps;
    int framesBetween;
    size_t opened;
  };
  // The burst must be exactly five taps: six or ten open nothing. Gaps of 20 frames, about 0.33
  // seconds, keep a burst together, while 35 frames, about 0.58 seconds, break it.
  for (const Case& c : {Case{5, 20, 1}, Case{4, 20, 0}, Case{6, 20, 0}, Case{5, 35, 0}, Case{10, 20, 0}}) {
    SCOPED_TRACE(std::to_string(c.taps) + " taps " + std::to_string(c.framesBetween) + " frames apart");
    AdsTest::AdWorld fresh;
    fresh.StoreBuild();
    fresh.UseConfig<AdsTest::TestConfig>();
    GameAdManager& ads = GameAdManager::Instance();
    ads.Initialize(nullptr, false);
    fresh.Sdk().RaiseInitialized();
    ads.StartAd();
    auto roots = fresh.tw.Build(R"({"objects": [{"name": "Gesture", "components": [
        {"type": "Platform::Button"}, {"type": "Game::UI::MediationDebuggerButton"}]}]})");
    auto* button = roots[0]->GetComponent<Platform::Button>();
    for (int i = 0; i < c.taps; ++i) {
      button->Click();
      fresh.Step(c.framesBetween);
    }
    // The count is settled after the last tap, since a sixth one cancels the gesture; this extra
    // second lets a burst close.
    fresh.Step(60);
    EXPECT_EQ(fresh.fakes.calls.Count("ShowMediationDebugger"), c.opened);
  }
}

TEST_F(Policy, TheDebuggerButtonNeedsAButtonOnItsObject) {
  w.tw.Build(R"({"objects": [{"name": "Gesture", "components": [{"type": "Game::UI::MediationDebuggerButton"}]}]})");
  // Stops the test here if the list is empty, before its first element is read.
  ASSERT_EQ(w.tw.log.errors.size(), 1u);
  EXPECT_EQ(w.tw.log.errors[0], "Game::UI::MediationDebuggerButton on 'Gesture': the object has no Platform::Button");
}

}  // namespace
