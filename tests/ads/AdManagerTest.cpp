// The ad-state machine on the recording SDK fake (through the real wrapper) and on the simulation.
#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"

using namespace Moxel;
using State = AdManager::StateType;
using Error = AdManager::ErrorType;
using Platform::AdFormat;
using Kind = Platform::AdSdkEvent::Kind;

namespace {

// Drives AdManager through the real wrapper on a recording SDK fake, and in the last test on the
// simulation. Tests raise SDK events by hand and then read the outcome from State(), LastError(),
// the collected begin and end callbacks, the onError texts, the log and the recorded SDK calls.
// The order is Initialize, the SDK's initialized event, then Start; unit events raised before
// Start have no effect. Calls recorded earlier stay in the shared log, so tests clear it just
// before the step they want to observe.
class StateMachine : public ::testing::Test {
 protected:
  StateMachine() {
    // Collects the texts sent through onError. These are separate from w.tw.log.errors: a refused
    // request may appear in the log and not here, so tests check the two lists separately.
    errorSub = m.onError().Subscribe([this](const std::string& text) { errors.push_back(text); });
  }
  // Members are destroyed in reverse order, so errors goes before m. Ending the subscription first
  // means nothing AdManager does while it is torn down can push into a dead vector.
  ~StateMachine() override { errorSub.Dispose(); }
  void Initialize(const std::string& attribution = "attr") {
    m.Initialize("key", "unit-i", "unit-r", "unit-b", attribution);
  }
  /// Initialised, SDK ready, started: Idle.
  void Started() {
    // The order matters: Start before the initialized event returns SdkNotReady and leaves the
    // state at Initializing. A failed ASSERT here leaves only this helper, not the calling test.
    Initialize();
    w.Sdk().RaiseInitialized();
    ASSERT_EQ(m.Start(), Error::None);
    ASSERT_EQ(m.State(), State::Idle);
  }
  AdManager::EndCallback End() {
    // Results of all requests made with End() land in one list, so ends also shows the order in
    // which different requests finished.
    return [this](Error e) { ends.push_back(e); };
  }
  AdManager::BeginCallback Begin() {
    return [this] { ++begins; };
  }
  void Raise(Kind kind, AdFormat format) {
    // The unit ids match those given in Initialize, and every format other than Interstitial is
    // raised on unit-r.
    w.Sdk().RaiseUnit(kind, format, format == AdFormat::Interstitial ? "unit-i" : "unit-r");
  }
  /// Requests the kind with both units loaded and brings it on screen.
  void Playing(AdFormat format) {
    w.Sdk().interstitialReady["unit-i"] = w.Sdk().rewardedReady["unit-r"] = true;
    const Error e =
        format == AdFormat::Interstitial ? m.ShowInterstitial(Begin(), End()) : m.ShowRewarded(Begin(), End());
    ASSERT_EQ(e, Error::None);
    Raise(Kind::Displayed, format);
  }

  // Must stay declared before m, which is built from its world and has to be destroyed before it.
  AdsTest::AdWorld w;
  AdManager m{w.tw.world};
  std::vector<Error> ends;
  int begins = 0;
  std::vector<std::string> errors;
  Platform::Disposable errorSub;
};

TEST_F(StateMachine, RequestsBeforeStartAreRefusedAtOnceWithTheirNames) {
  struct Case {
    const char* what;
    std::function<Error()> call;
    Error expected;
    const char* log;
  };
  // The expected texts repeat the enumerator's spelling, so renaming it changes these strings too.
  // StartBanner is expected to log under the name ShowBanner.
  const std::vector<Case> cases = {
      {"interstitial", [&] { return m.ShowInterstitial(Begin(), End()); }, Error::NotInitiailized,
       "AdManager.ShowInterstitial: NotInitiailized"},
      {"rewarded", [&] { return m.ShowRewarded(Begin(), End()); }, Error::NotInitiailized,
       "AdManager.ShowRewarded: NotInitiailized"},
      {"start", [&] { return m.Start(); }, Error::NotInitiailized, "AdManager.Start: NotInitiailized"},
      {"banner", [&] { return m.StartBanner(); }, Error::NotInitiailized, "AdManager.ShowBanner: NotInitiailized"},
      {"hide banner", [&] { return m.HideBanner(); }, Error::NotInitiailized, "AdManager.HideBanner: NotInitiailized"},
      {"debugger", [&] { return m.ShowMediationDebugger(); }, Error::NotInitiailized,
       "AdManager.ShowMediationDebugger: NotInitiailized"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, the exact comparison below would also see the lines of earlier cases.
    w.tw.log.errors.clear();
    EXPECT_EQ(c.call(), c.expected);
    EXPECT_EQ(m.LastError(), c.expected);
    EXPECT_EQ(w.tw.log.errors, std::vector<std::string>{c.log});
  }
  EXPECT_EQ(ends, (std::vector<Error>{Error::NotInitiailized, Error::NotInitiailized}))
      << "each show request's end ran before it returned";
  EXPECT_EQ(begins, 0);
  // A refusal before initialisation goes to the log, the return value and the end callback, but
  // not to onError subscribers.
  EXPECT_TRUE(errors.empty());
}

TEST_F(StateMachine, StartWaitsForTheSdkThenStartsOnceConnectingAttributionAndLoading) {
  Initialize();
  EXPECT_EQ(m.State(), State::Initializing);
  // Too early a Start is refused without changing the state, so the caller can simply try again
  // later.
  EXPECT_EQ(m.Start(), Error::SdkNotReady);
  EXPECT_EQ(m.State(), State::Initializing);
  EXPECT_TRUE(w.tw.log.HasError("AdManager.Start: SdkNotReady"));
  // Applies is what makes SetHasUserConsent appear in the list below; with the state unknown or
  // not applying, the wrapper makes no consent call.
  w.Sdk().RaiseInitialized(Platform::ConsentDialogState::Applies);
  w.fakes.calls.Clear();
  EXPECT_EQ(m.Start(), Error::None);
  EXPECT_EQ(m.State(), State::Idle);
  // Attribution is connected first, then consent is passed on, and only then are ads requested.
  // The wrapper's own Start accounts for one pair of loads, as its test shows; the second pair is
  // requested on top of it while neither unit is loaded.
  EXPECT_EQ(w.fakes.calls.Actions(),
            (std::vector<std::string>{"Attribution.GetInstance attr", "Attribution.OptIn", "Attribution.Connect",
                                      "SetHasUserConsent true", "LoadInterstitial unit-i", "LoadRewardedAd unit-r",
                                      "LoadInterstitial unit-i", "LoadRewardedAd unit-r"}));
  w.fakes.calls.Clear();
  EXPECT_EQ(m.Start(), Error::None);
  EXPECT_TRUE(w.fakes.calls.lines.empty()) << "a second start does nothing";
  // Resuming connects attribution again but requests no ads.
  m.OnApplicationResume();
  EXPECT_EQ(w.fakes.calls.Actions(),
            (std::vector<std::string>{"Attribution.GetInstance attr", "Attribution.OptIn", "Attribution.Connect"}));
}

TEST_F(StateMachine, AFullScreenAdRunsItsCourseAndEndsInIdleWithTheRightResult) {
  struct Case {
    const char* what;
    AdFormat format;
    bool reward;
    Error result;
  };
  for (const Case& c : {Case{"interstitial", AdFormat::Interstitial, false, Error::None},
                        Case{"rewarded with reward", AdFormat::Rewarded, true, Error::None},
                        Case{"rewarded without reward", AdFormat::Rewarded, false, Error::Skipped}}) {
    SCOPED_TRACE(c.what);
    // Each case gets its own world and manager, because LastError and the log are checked at the
    // end and must not carry over from the case before. The fixture's m stays unused here.
    AdsTest::AdWorld fresh;
    AdManager sm(fresh.tw.world);
    sm.Initialize("key", "unit-i", "unit-r", "unit-b", "");
    fresh.Sdk().RaiseInitialized();
    sm.Start();
    fresh.Sdk().interstitialReady["unit-i"] = fresh.Sdk().rewardedReady["unit-r"] = true;
    std::vector<std::string> seen;
    const bool interstitial = c.format == AdFormat::Interstitial;
    // Both callbacks note the state at the moment they run. This pins the order: the state changes
    // first and the callback follows, so begin already sees Playing and end already sees Idle.
    auto begin = [&] { seen.push_back(std::string("begin in ") + ToString(sm.State())); };
    auto end = [&](Error e) { seen.push_back(std::string("end ") + ToString(e) + " in " + ToString(sm.State())); };
    ASSERT_EQ(interstitial ? sm.ShowInterstitial(begin, end) : sm.ShowRewarded(begin, end), Error::None);
    EXPECT_EQ(sm.State(), interstitial ? State::WaitingInterstitial : State::WaitingRewarded);
    const std::string unit = interstitial ? "unit-i" : "unit-r";
    fresh.Sdk().RaiseUnit(Kind::Displayed, c.format, unit);
    EXPECT_EQ(sm.State(), interstitial ? State::PlayingInterstitial : State::PlayingRewarded);
    // The reward has to arrive before Hidden, since Hidden is where the result is settled: None if
    // a reward came, Skipped if not.
    if (c.reward) fresh.Sdk().Raise(Platform::AdSdkEvent::Reward(unit, {"coins", 1}));
    // Drops the loads made by Start, so the reload found below can only come from Hidden.
    fresh.fakes.calls.Clear();
    fresh.Sdk().RaiseUnit(Kind::Hidden, c.format, unit);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        std::string("begin in ") + (interstitial ? "PlayingInterstitial" : "PlayingRewarded"),
                        std::string("end ") + ToString(c.result) + " in Idle"}));
    EXPECT_TRUE(fresh.fakes.calls.Has(interstitial ? "LoadInterstitial unit-i" : "LoadRewardedAd unit-r"))
        << "reloaded at once";
    EXPECT_EQ(sm.LastError(), Error::None) << "a skipped reward is not an error";
    EXPECT_TRUE(fresh.tw.log.errors.empty()) << fresh.tw.log.errors[0];
  }
}

TEST_F(StateMachine, ARequestWhileBusyIsRefusedAndTheAdInProgressGoesOn) {
  Started();
  w.Sdk().interstitialReady["unit-i"] = w.Sdk().rewardedReady["unit-r"] = true;
  ASSERT_EQ(m.ShowInterstitial(Begin(), End()), Error::None);
  // The refused request gets its own end callback at once, while the interstitial's callbacks stay
  // in place. That is why ends holds AlreadyPlaying first and None only after the interstitial is
  // hidden.
  EXPECT_EQ(m.ShowRewarded(nullptr, End()), Error::AlreadyPlaying);
  EXPECT_EQ(errors, std::vector<std::string>{"AdManager: ShowRewarded busy. state=WaitingInterstitial"});
  EXPECT_TRUE(w.tw.log.HasError("AdManager.ShowRewarded: AlreadyPlaying"));
  EXPECT_EQ(ends, std::vector<Error>{Error::AlreadyPlaying});
  Raise(Kind::Displayed, AdFormat::Interstitial);
  Raise(Kind::Hidden, AdFormat::Interstitial);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, (std::vector<Error>{Error::AlreadyPlaying, Error::None}));
}

TEST_F(StateMachine, NothingLoadedOfflineReportsTheOrderOfTheFailureCount) {
  Started();
  w.Sdk().interstitialReady["unit-i"] = false;
  EXPECT_EQ(m.ShowInterstitial(nullptr, End()), Error::NotLoaded);
  EXPECT_TRUE(errors.empty()) << "online: no report";
  w.fakes.facts->reachability = Platform::NetworkReachability::NotReachable;
  struct Case {
    int failures;
    const char* text;
  };
  int failed = 0;
  // The figure in the text is CeilToLog10 of the failure count, not the count itself: 2 and 10
  // failures both give <10, and 11 gives <100.
  for (const Case& c : {Case{0, "AdManager: ShowInterstitial notLoaded failCount <0 disconnected"},
                        Case{1, "AdManager: ShowInterstitial notLoaded failCount <1 disconnected"},
                        Case{2, "AdManager: ShowInterstitial notLoaded failCount <10 disconnected"},
                        Case{10, "AdManager: ShowInterstitial notLoaded failCount <10 disconnected"},
                        Case{11, "AdManager: ShowInterstitial notLoaded failCount <100 disconnected"}}) {
    // The count adds up over the cases, so only the difference is raised: 0, 1, 1, 8 and 1
    // failures, 11 in total.
    for (; failed < c.failures; ++failed) Raise(Kind::LoadFailed, AdFormat::Interstitial);
    errors.clear();
    EXPECT_EQ(m.ShowInterstitial(nullptr, End()), Error::NotLoaded);
    EXPECT_EQ(errors, std::vector<std::string>{c.text});
  }
  // Still 11 after six refused requests: a show that finds nothing loaded does not count as a
  // failed load.
  EXPECT_EQ(m.LoadFailCount(), 11);
  EXPECT_EQ(m.LastError(), Error::NotLoaded);
}

TEST_F(StateMachine, AFailedLoadIsRetriedThreeSecondsOfUnscaledTimeLaterAndNotBeforeStart) {
  Initialize();
  w.Sdk().RaiseInitialized();
  Raise(Kind::LoadFailed, AdFormat::Rewarded);  // handlers exist only after Start: nothing happens
  EXPECT_EQ(m.LoadFailCount(), 0);
  m.Start();
  Raise(Kind::LoadFailed, AdFormat::Rewarded);
  EXPECT_EQ(m.LastError(), Error::RewardedLoadFailed);
  EXPECT_FLOAT_EQ(m.RewardedDelayedLoadTimer(), 3.0f);
  EXPECT_TRUE(w.tw.log.errors.empty()) << "load failures are silent";
  w.tw.world.GetTime().SetTimeScale(0.0f);  // the retry runs on unscaled time
  w.fakes.calls.Clear();
  int frames = 0;
  // The frame limit keeps the loop from running forever if the retry never comes; the frame count
  // is then checked against the three seconds.
  while (!w.fakes.calls.Has("LoadRewardedAd unit-r") && frames < 400) {
    w.Step();
    m.Update();
    ++frames;
  }
  // Allows two and a half frames of slack, as the timer is counted down in whole frames with float
  // steps.
  EXPECT_NEAR(static_cast<float>(frames) * AdsTest::kDt, 3.0f, 2.5f * AdsTest::kDt);
  EXPECT_EQ(w.fakes.calls.Count("LoadRewardedAd unit-r"), 1u);
  // Only the kind that failed is retried.
  EXPECT_FALSE(w.fakes.calls.Has("LoadInterstitial unit-i"));
}

TEST_F(StateMachine, RewardedReadinessIsAskedAtMostOnceASecondAndOnlyInIdle) {
  Started();
  w.Sdk().rewardedReady["unit-r"] = true;
  w.fakes.calls.Clear();
  EXPECT_TRUE(m.RewardedReady());
  // The fake changes its answer, but the manager still gives the cached one and the query count
  // stays at 1.
  w.Sdk().rewardedReady["unit-r"] = false;
  EXPECT_TRUE(m.RewardedReady()) << "cached";
  EXPECT_EQ(w.fakes.calls.Count("IsRewardedAdReady unit-r"), 1u);
  // 61 updates carry the cached answer past its one second, so the next query reaches the SDK
  // again and the count becomes 2.
  for (int i = 0; i < 61; ++i) {
    w.Step();
    m.Update();
  }
  EXPECT_FALSE(m.RewardedReady());
  EXPECT_EQ(w.fakes.calls.Count("IsRewardedAdReady unit-r"), 2u);
  // The interstitial must be loaded for the request to succeed and move the state out of Idle.
  // InterstitialReady is then false although the unit itself is loaded.
  w.Sdk().interstitialReady["unit-i"] = true;
  m.ShowInterstitial(nullptr, nullptr);
  EXPECT_FALSE(m.RewardedReady());
  EXPECT_FALSE(m.InterstitialReady()) << "neither is ready outside Idle";
}

TEST_F(StateMachine, ATimeoutEndsTheAdInProgressCountsAndTagsLaterReports) {
  Started();
  m.OnTimeout();
  EXPECT_EQ(m.TimeoutCount(), 0) << "nothing happens in Idle";
  EXPECT_TRUE(errors.empty());
  struct Case {
    AdFormat format;
    bool onScreen;
    const char* reload;
  };
  int count = 0;
  // Covers both kinds, each once while waiting and once while playing, since a timeout has to end
  // either state.
  for (const Case& c : {Case{AdFormat::Interstitial, false, "LoadInterstitial unit-i"},
                        Case{AdFormat::Interstitial, true, "LoadInterstitial unit-i"},
                        Case{AdFormat::Rewarded, false, "LoadRewardedAd unit-r"},
                        Case{AdFormat::Rewarded, true, "LoadRewardedAd unit-r"}}) {
    w.Sdk().interstitialReady["unit-i"] = w.Sdk().rewardedReady["unit-r"] = true;
    ends.clear();
    errors.clear();
    c.format == AdFormat::Interstitial ? m.ShowInterstitial(Begin(), End()) : m.ShowRewarded(Begin(), End());
    if (c.onScreen) Raise(Kind::Displayed, c.format);
    w.fakes.calls.Clear();
    m.OnTimeout();
    ++count;
    EXPECT_EQ(m.State(), State::Idle);
    EXPECT_EQ(ends, std::vector<Error>{Error::Timeout});
    EXPECT_TRUE(w.fakes.calls.Has(c.reload));
    // The report is made before the count goes up, so it carries the number of earlier timeouts:
    // none on the first, timeout=1 on the second, timeout=3 on the fourth. It also reads
    // state=Idle because the state has been reset by then.
    const std::string suffix = count > 1 ? " timeout=" + std::to_string(count - 1) : "";
    EXPECT_EQ(errors, std::vector<std::string>{"AdManager: OnTimeout state=Idle" + suffix});
    EXPECT_EQ(m.TimeoutCount(), count);
  }
  EXPECT_EQ(m.LastError(), Error::None) << "a timeout is not recorded as the last error";
}

TEST_F(StateMachine, CallbacksInUnexpectedStatesAreReportedAndStillMoveTheState) {
  Started();
  // No ad was requested. The report names the state found on arrival, Idle, and the state then
  // follows the SDK's event anyway.
  Raise(Kind::Displayed, AdFormat::Interstitial);
  EXPECT_EQ(m.State(), State::PlayingInterstitial);
  Raise(Kind::Hidden, AdFormat::Rewarded);
  EXPECT_EQ(m.State(), State::Idle);
  // No reward had arrived, so the result is Skipped. Here it is recorded as the last error, unlike
  // when a requested rewarded ad is closed early.
  EXPECT_EQ(m.LastError(), Error::Skipped);
  // A display failure is reported as such, and a second time for the unexpected state, which gives
  // two lines from one event.
  Raise(Kind::FailedToDisplay, AdFormat::Interstitial);
  w.Sdk().Raise(Platform::AdSdkEvent::Reward("unit-r", {}));
  EXPECT_EQ(errors, (std::vector<std::string>{"AdManager: OnInterstitialDisplayed state=Idle",
                                              "AdManager: OnRewardedHidden state=PlayingInterstitial",
                                              "AdManager: OnInterstitialFailedToDisplay",
                                              "AdManager: OnInterstitialFailedToDisplay state=Idle",
                                              "AdManager: OnRewardedReceivedReward state=Idle"}));
  // The stray reward is reported but leaves the last error as the display failure set it.
  EXPECT_EQ(m.LastError(), Error::InterstitialDisplayFailed);
}

TEST_F(StateMachine, AnEndCallbackMayAskForTheNextAdAtOnce) {
  Started();
  w.Sdk().interstitialReady["unit-i"] = w.Sdk().rewardedReady["unit-r"] = true;
  // This works only if the manager is back in Idle and has let go of the finished request's
  // callbacks before it calls end. Otherwise the inner request would be refused as busy, or its
  // callbacks would be wiped afterwards.
  m.ShowRewarded(nullptr, [&](Error) { m.ShowInterstitial(Begin(), End()); });
  Raise(Kind::Displayed, AdFormat::Rewarded);
  Raise(Kind::Hidden, AdFormat::Rewarded);
  EXPECT_EQ(m.State(), State::WaitingInterstitial);
  Raise(Kind::Displayed, AdFormat::Interstitial);
  Raise(Kind::Hidden, AdFormat::Interstitial);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, std::vector<Error>{Error::None}) << "the second request kept its callbacks";
}

TEST_F(StateMachine, ASecondInitialisationReplacesTheWrapperWhoseEventsAreThenIgnored) {
  Started();
  m.InitializeDummy(nullptr, false);
  // Replacing the wrapper also takes the state back from Idle to Initializing, so Start is needed
  // again.
  EXPECT_EQ(m.State(), State::Initializing);
  Raise(Kind::Displayed, AdFormat::Interstitial);
  EXPECT_EQ(m.State(), State::Initializing);
  EXPECT_TRUE(errors.empty());
}

TEST_F(StateMachine, BannerAndDebuggerAreForwardedOnceStarted) {
  Started();
  w.fakes.calls.Clear();
  EXPECT_EQ(m.StartBanner(), Error::None);
  // Repeated start and hide calls return None but do not reach the SDK a second time; the list
  // below holds each banner call once.
  EXPECT_EQ(m.StartBanner(), Error::None);
  EXPECT_TRUE(m.BannerVisible());
  EXPECT_EQ(m.HideBanner(), Error::None);
  EXPECT_EQ(m.HideBanner(), Error::None);
  EXPECT_EQ(m.ShowMediationDebugger(), Error::None);
  EXPECT_EQ(w.fakes.calls.Actions(),
            (std::vector<std::string>{"CreateBanner unit-b BottomCenter", "SetBannerBackgroundColor unit-b white",
                                      "ShowBanner unit-b", "HideBanner unit-b", "ShowMediationDebugger"}));
}

TEST(AdManagerMath, CeilToLog10GivesTheOrderOfMagnitude) {
  // The result is the power of ten itself, not its exponent: the smallest one not below x, so 10
  // stays 10 and 11 becomes 100. Zero and negative numbers give 0.
  for (auto [x, expected] : {std::pair{-3, 0}, {0, 0}, {1, 1}, {2, 10}, {10, 10}, {11, 100}, {100, 100}, {101, 1000}})
    EXPECT_EQ(AdManager::CeilToLog10(x), expected) << x;
}

// The same machine on the simulation, stepped with a fixed dt.
TEST(StateMachineOnTheSimulation, AnInterstitialAndARewardedAdRunThroughWithTheirLogLines) {
  AdsTest::AdWorld w;
  Platform::SceneObject* host = w.tw.world.CreateObject("host");
  AdManager m(w.tw.world);
  m.InitializeDummy(&host->GetTransform(), true);
  int frames = 0;
  // Each failed Start asks the simulation once whether it is ready, which has a 1 % chance per
  // query. About a hundred tries are usual; the limit only stops an endless loop.
  while (m.Start() != Error::None && frames++ < 100000) {
  }
  // Each refused Start above logged an error, and the log is expected to be empty at the end.
  w.tw.log.errors.clear();
  ASSERT_EQ(m.State(), State::Idle);
  EXPECT_EQ(m.NeedsGdprConsent(), true);
  // A simulated load takes between 0.5 and 3 seconds; these frames let both units finish loading.
  for (int i = 0; i < 240; ++i) {
    w.Step();
    m.Update();
  }
  std::vector<std::string> seen;
  auto step = [&](int n) {
    for (int i = 0; i < n; ++i) {
      w.Step();
      m.Update();
    }
  };
  ASSERT_EQ(m.ShowInterstitial([&] { seen.push_back("begin"); }, [&](Error e) { seen.push_back(ToString(e)); }),
            Error::None);
  // The interstitial appears after about 0.5 seconds and closes 2 seconds later, so three seconds'
  // worth of frames covers it.
  step(60 * 3);
  ASSERT_EQ(seen, (std::vector<std::string>{"begin", "None"}));
  // The ad that has just closed is loaded again; its log lines and any load still running settle
  // before the next request.
  step(240);
  ASSERT_EQ(m.ShowRewarded([&] { seen.push_back("begin"); }, [&](Error e) { seen.push_back(ToString(e)); }),
            Error::None);
  // A rewarded ad needs about 1 second to appear and 2 to close. Because seen is not cleared, the
  // check below expects the entries of both ads.
  step(60 * 4);
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "None", "begin", "None"}));
  EXPECT_TRUE(w.tw.log.errors.empty()) << w.tw.log.errors[0];
  EXPECT_TRUE(w.tw.log.HasInfo("Dummy Interstitial Loaded."));
}

}  // namespace
