// The ad settings never leave the SDK calls: every path that logs, reports an error or draws the dev panel
// runs with recognisable settings, and none of them shows up anywhere.
#include <gtest/gtest.h>

#include "ads/AdsDevPanel.h"
#include "ads/AdsTestSupport.h"
#include "ads/SimpleAdManager.h"
#include "game/ads/GameAdsModule.h"
#include "game/ads/InterstitialBreak.h"
#include "game/flow/FlowModule.h"
#include "platform/app/DevOverlay.h"
#include "platform/task/Task.h"

using namespace Moxel;
using HcAd::GameAdManager;
using Platform::AdFormat;
using Kind = Platform::AdSdkEvent::Kind;

namespace {

/// Draws panels into lines; every button reads as clicked when `press` is set.
struct RecordingCanvas : Platform::DevPanelCanvas {
  void Text(std::string_view line) override { lines.emplace_back(line); }
  bool Button(std::string_view label) override {
    // The label is recorded before the press is answered, so each button drawn shows up in lines
    // whether or not it is clicked. The brackets tell it from text: a button labelled Start banner
    // is kept as "[Start banner]".
    lines.emplace_back("[" + std::string(label) + "]");
    return press;
  }
  void SameLine() override {}
  std::vector<std::string> lines;
  bool press = false;
};

// Gathers copies of the output of both runs, so the worlds that produced it can be gone by the
// time it is searched.
struct Everything {
  std::vector<std::string> texts;
  void Add(const std::vector<std::string>& more) { texts.insert(texts.end(), more.begin(), more.end()); }
};

// Draws each registered panel once through its own callback. Buttons are answered inside that
// call, so drawing with a pressing canvas also carries out the buttons' actions.
void DrawPanels(Platform::World& world, RecordingCanvas& canvas) {
  for (const auto& panel : Platform::DevOverlay::Get(world).Panels()) panel.draw(canvas);
}

/// The real wrapper on the fake SDK, through every state, error and report the layer has.
void RunTheSdkPath(Everything& out) {
  AdsTest::AdWorld w;
  Game::RegisterFlow(w.tw.world, w.tw.types);
  Game::RegisterGameAds(w.tw.world, w.tw.types);
  Platform::DevOverlay::Get(w.tw.world);
  w.StoreBuild();
  w.UseConfig<AdsTest::TestConfig>();
  std::vector<std::string> errors;
  // Raises the event under the unit id of its own format, so a message built from the event would
  // carry a sentinel into the output.
  auto raise = [&](Kind k, AdFormat f) {
    w.Sdk().RaiseUnit(k, f, f == AdFormat::Interstitial ? "SENTINEL-INTERSTITIAL" : "SENTINEL-REWARDED", 42);
  };
  GameAdManager& ads = GameAdManager::Instance();
  Platform::Disposable sub = ads.Inner().onError().Subscribe([&](const std::string& t) { errors.push_back(t); });
  RecordingCanvas canvas;
  // This first drawing comes before Initialize, so what the panel says about a manager that is not
  // set up is searched too.
  DrawPanels(w.tw.world, canvas);
  ads.ShowInterstitial(nullptr, nullptr);  // before initialisation
  ads.Inner().StartBanner();
  ads.Initialize(nullptr, false);
  ads.Inner().Start();  // not ready yet
  // Started before the SDK reports that it is initialised, so the task is already under way when
  // the event on the next line arrives. Forget lets it run on without being awaited here.
  ads.StartAdWhenReady().Forget(ads);
  w.Sdk().RaiseInitialized(Platform::ConsentDialogState::Applies);
  w.Step();
  auto breakComponent = w.tw.Build(R"({"objects": [{"name": "Ads", "components": [{"type": "Game::InterstitialBreak",
      "levelNumber": {"asset": "Assets/Flow/LevelNumber"}, "beginTimeoutSeconds": 1, "endTimeoutSeconds": 1}]}]})")[0]
                            ->GetComponent<Game::InterstitialBreak>();
  // Each round asks for its own format with both units ready, asks for both again before any event
  // has ended the first request, and then raises the SDK events by hand, some of them after the ad
  // has already closed.
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    w.Sdk().interstitialReady["SENTINEL-INTERSTITIAL"] = w.Sdk().rewardedReady["SENTINEL-REWARDED"] = true;
    if (f == AdFormat::Interstitial) ads.ShowInterstitial(nullptr, nullptr);
    else ads.ShowRewardedAd("placement", nullptr, nullptr);
    ads.ShowInterstitial(nullptr, nullptr);  // busy
    ads.ShowRewardedAd("again", nullptr, nullptr);
    raise(Kind::Displayed, f);
    DrawPanels(w.tw.world, canvas);
    // The reward carries the unit id as its own label as well, so printing either one would be
    // caught. It is also raised in the interstitial round, where no rewarded ad was asked for.
    w.Sdk().Raise(Platform::AdSdkEvent::Reward("SENTINEL-REWARDED", {"SENTINEL-REWARDED", 1}));
    raise(Kind::Hidden, f);
    raise(Kind::FailedToDisplay, f);  // unexpected
    raise(Kind::Displayed, f);
    raise(Kind::Hidden, f);
    raise(Kind::LoadFailed, f);
    w.Step(200);
  }
  w.fakes.facts->reachability = Platform::NetworkReachability::NotReachable;
  w.Sdk().interstitialReady["SENTINEL-INTERSTITIAL"] = w.Sdk().rewardedReady["SENTINEL-REWARDED"] = false;
  ads.ShowInterstitial(nullptr, nullptr);
  ads.ShowRewardedAd("p", nullptr, nullptr);
  // The interstitial is marked ready again, but the network stays unreachable from here on.
  w.Sdk().interstitialReady["SENTINEL-INTERSTITIAL"] = true;
  breakComponent->Begin();
  // Both timeouts of the break are one second, so two seconds of frames, 120 at sixty a second,
  // are enough to run one out.
  w.Step(120);  // times out
  ads.TryStartBanner();
  ads.Inner().HideBanner();
  ads.ShowMediationDebugger();
  // Pressing answers yes to every button in one drawing and so starts several actions together. It
  // comes after the steps that need a known state.
  canvas.press = true;
  DrawPanels(w.tw.world, canvas);
  w.Step(120);
  ads.OnTimeout();
  w.tw.world.SetApplicationPaused(true);
  w.tw.world.SetApplicationPaused(false);

  // With an interval of 1 the kicker's first call goes through to the manager; with a longer one
  // that call might only be counted.
  auto* simple = w.tw.Build(R"({"objects": [{"name": "Simple", "components": [{"type": "Moxel::HcAd::AdManager"},
      {"type": "Moxel::HcAd::AdKicker", "_interval": 1}]}]})")[0];
  w.Step();
  simple->GetComponent<HcAd::AdKicker>()->TryShowInterstitialAd();
  w.tw.Build(
      R"({"objects": [{"name": "Lonely", "components": [{"type": "Game::UI::MediationDebuggerButton"}, {"type": "Game::AdMoments"}]}]})");
  w.Step();
  // The simple manager has to be gone before the next kicker is built, or that kicker would find
  // it and not log the missing-manager error expected below.
  w.tw.world.DestroyImmediate(simple);
  w.tw.Build(R"({"objects": [{"name": "Kicker", "components": [{"type": "Moxel::HcAd::AdKicker"}]}]})")[0]
      ->GetComponent<HcAd::AdKicker>()
      ->TryShowInterstitialAd();
  sub.Dispose();

  // These checks show that the run reached the paths it is meant to cover. Had it stopped early,
  // the search for leaks would pass merely because there was little to search.
  EXPECT_GE(errors.size(), 8u) << "the run went through the state machine's reports";
  EXPECT_TRUE(w.tw.log.HasInfo("#AD#"));
  EXPECT_TRUE(w.tw.log.HasInfo("OnInterstitialHiddenEvent"));
  EXPECT_TRUE(w.tw.log.HasError("AdManagerが見つかりません"));
  // The fake's call log is the one place where the key belongs, so it is checked here and not
  // added to the collected texts.
  EXPECT_TRUE(w.fakes.calls.Has("SetSdkKey SENTINEL-SDK-KEY")) << "the SDK itself does get the key";
  out.Add(w.tw.log.infos);
  out.Add(w.tw.log.errors);
  out.Add(errors);
  out.Add(canvas.lines);
}

/// The simulation, booted by the starter, through both ad kinds, the banner and the panel.
void RunTheSimulation(Everything& out) {
  AdsTest::AdWorld w;
  Platform::DevOverlay::Get(w.tw.world);
  // The sentinel settings are installed although the ads are simulated; without them the search
  // could find nothing in this run whatever was logged.
  w.UseConfig<AdsTest::TestConfig>();
  w.tw.Build(R"({"objects": [{"name": "Boot", "components": [{"type": "Game::AdStarter"}]}]})");
  GameAdManager& ads = GameAdManager::Instance();
  std::vector<std::string> errors;
  Platform::Disposable sub = ads.Inner().onError().Subscribe([&](const std::string& t) { errors.push_back(t); });
  w.Step(600);
  RecordingCanvas canvas;
  ads.ShowInterstitial(nullptr, nullptr);
  w.Step(300);
  ads.ShowRewardedAd("placement", nullptr, nullptr);
  // The panel is drawn one second after the rewarded request, then again with its buttons pressed
  // once five more seconds have passed.
  w.Step(60);
  DrawPanels(w.tw.world, canvas);
  w.Step(300);
  ads.TryStartBanner();
  ads.Inner().HideBanner();
  canvas.press = true;
  DrawPanels(w.tw.world, canvas);
  w.Step(300);
  sub.Dispose();
  EXPECT_TRUE(w.tw.log.HasInfo("Dummy Interstitial Loaded."));
  EXPECT_TRUE(w.tw.log.HasInfo("Disable banner"));
  out.Add(w.tw.log.infos);
  out.Add(w.tw.log.errors);
  out.Add(errors);
  out.Add(canvas.lines);
}

TEST(Sentinel, NoSettingValueReachesALogAnErrorReportOrTheDevPanel) {
  Everything all;
  RunTheSdkPath(all);
  RunTheSimulation(all);
  // Guards against a search through almost nothing, which would pass without proving anything.
  ASSERT_GT(all.texts.size(), 50u);
  const AdsTest::TestConfig config;
  // The bare word catches a setting that was cut short: "SENTINEL-INTER" would get past the search
  // for the full unit id but not past this one. No value may be empty, because find would then
  // return 0 and count as a leak.
  for (const std::string& value : {config.sdkKey(), config.interstitialAdUnitId(), config.rewardedAdUnitId(),
                                   config.bannerAdUnitId(), config.attributionApiKey(), std::string("SENTINEL")})
    for (const std::string& text : all.texts)
      ASSERT_EQ(text.find(value), std::string::npos) << value << " leaked into: " << text;
}

TEST(AdsPanel, ShowsTheSimulationAtWorkAndItsButtonsAct) {
  AdsTest::AdWorld w;
  Platform::DevOverlay::Get(w.tw.world);
  w.tw.Build(R"({"objects": [{"name": "Boot", "components": [{"type": "Game::AdStarter"}]}]})");
  // Ten seconds of frames give the simulation time to start and load, which the "interstitial:
  // Ready" line below depends on.
  w.Step(600);
  ASSERT_EQ(Platform::DevOverlay::Get(w.tw.world).Panels().size(), 1u);
  EXPECT_EQ(Platform::DevOverlay::Get(w.tw.world).Panels()[0].title, "Ads");
  RecordingCanvas canvas;
  DrawPanels(w.tw.world, canvas);
  // Matches any part of a line, so an expected text may be only a piece of what the panel writes.
  auto has = [&](const std::string& part) {
    for (const auto& l : canvas.lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("state: Idle   last error: None"));
  EXPECT_TRUE(has("interstitial: Ready"));
  EXPECT_TRUE(has("interstitial timer 0.00 s / interval 0.00 s (stopped)"));
  EXPECT_TRUE(has("timeouts: 0"));
  for (const char* b : {"[Request interstitial]", "[Request rewarded]", "[Start banner]", "[Simulate timeout]"})
    EXPECT_TRUE(has(b)) << b;

  // Clicks only the button whose label equals which exactly. The base call is kept for its
  // recording and its answer is dropped.
  struct PressOne : RecordingCanvas {
    std::string which;
    bool Button(std::string_view label) override {
      RecordingCanvas::Button(label);
      return label == which;
    }
  };
  PressOne press;
  press.which = "Request interstitial";
  DrawPanels(w.tw.world, press);
  GameAdManager& ads = GameAdManager::Instance();
  EXPECT_EQ(ads.Inner().State(), Moxel::AdManager::StateType::WaitingInterstitial);
  // The request from the first press is still pending, as no frame is stepped between the two
  // presses. The simulated timeout therefore ends that request, which brings the count to 1.
  press.which = "Simulate timeout";
  DrawPanels(w.tw.world, press);
  EXPECT_EQ(ads.Inner().TimeoutCount(), 1);
  // A fresh canvas holds only what is drawn after the timeout. The search below compares whole
  // lines, unlike has.
  RecordingCanvas after;
  DrawPanels(w.tw.world, after);
  EXPECT_NE(std::find(after.lines.begin(), after.lines.end(), "last request: interstitial ended with false"),
            after.lines.end());
  // The reference ads points into the object destroyed here and must not be used after this line.
  w.tw.world.DestroyImmediate(&ads.GetSceneObject());
  EXPECT_TRUE(Platform::DevOverlay::Get(w.tw.world).Panels().empty()) << "the panel goes with the manager";
}

}  // namespace
