// The game's side of the ads: the moments that pace the policy, and the interstitial break between levels.
#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "game/ads/GameAdsModule.h"
#include "game/ads/InterstitialBreak.h"
#include "game/flow/FlowModule.h"
#include "game/flow/ReactiveValue.h"

using namespace Moxel;
using HcAd::GameAdManager;
using State = AdManager::StateType;
using Platform::AdFormat;
using Kind = Platform::AdSdkEvent::Kind;

namespace {

// Plays the interstitial break and the game's ad moments from small scene texts on the fake SDK.
// GameAdsWorld adds the flow and game ad modules to an ad world and counts raises of the load-game
// channel, which this scene wires to the break's finished event; that count shows how often the
// game went on. Tests prepare the policy with AdsReady, start the break and then send the SDK's
// events or let time pass. It serves both as the fixture's base and as a separate world for each
// case of a table.
constexpr const char* kBreakScene = R"({"objects": [{"name": "Ads", "components": [{
  "type": "Game::InterstitialBreak", "levelNumber": {"asset": "Assets/Flow/LevelNumber"},
  "beginTimeoutSeconds": 2, "endTimeoutSeconds": 4,
  "finishedEvent": [{"target": {"asset": "Assets/Flow/LoadGameEvent"}, "method": "Raise"}]}]}]})";

struct GameAdsWorld {
  GameAdsWorld() {
    // Both modules are registered before the channel is loaded and before any scene that names
    // their component types is built.
    Game::RegisterFlow(w.tw.world, w.tw.types);
    Game::RegisterGameAds(w.tw.world, w.tw.types);
    loads = w.tw.Res()
                .Load<Game::VoidEventBroadcaster>("Assets/Flow/LoadGameEvent")
                ->Subscribe([this](const Platform::Unit&) { ++finished; });
  }
  // The subscription's callback holds a pointer to this object, so it is cut while the counter and
  // the world still exist.
  ~GameAdsWorld() { loads.Dispose(); }
  /// The policy on the fake SDK, idle, with an interstitial loaded (unless `loaded` is false).
  void AdsReady(bool start = true, bool loaded = true) {
    w.StoreBuild();
    w.UseConfig<AdsTest::TestConfig>();
    GameAdManager& ads = GameAdManager::Instance();
    ads.Initialize(nullptr, false);
    // The SDK reports ready before StartAd, so the policy is usable at once and needs no frames to
    // pass.
    w.Sdk().RaiseInitialized();
    if (start) ads.StartAd();
    w.Sdk().interstitialReady["SENTINEL-INTERSTITIAL"] = loaded;
  }
  Game::InterstitialBreak& Break() {
    // The scene is built on first use, which lets a test set up the policy beforehand. The pointer
    // is kept, so the scene must stay loaded afterwards.
    if (!breakComponent) breakComponent = w.tw.Build(kBreakScene)[0]->GetComponent<Game::InterstitialBreak>();
    return *breakComponent;
  }
  void Raise(Kind kind) { w.Sdk().RaiseUnit(kind, AdFormat::Interstitial, "SENTINEL-INTERSTITIAL"); }
  size_t Shown() const { return w.fakes.calls.Count("ShowInterstitial SENTINEL-INTERSTITIAL"); }

  AdsTest::AdWorld w;
  Game::InterstitialBreak* breakComponent = nullptr;
  int finished = 0;
  Platform::Disposable loads;
};

class GameAds : public ::testing::Test, protected GameAdsWorld {};

TEST_F(GameAds, TheBreakShowsTheAdAndGoesOnOnceItHasEnded) {
  AdsReady();
  Break().Begin();
  Break().Begin();  // a second call while the break runs is ignored
  EXPECT_EQ(Shown(), 1u);
  // Half a second is within the 2 seconds allowed for the ad to come on screen.
  w.Step(30);
  Raise(Kind::Displayed);
  EXPECT_TRUE(Break().IsAdOnScreen());
  // This brings the break to 2.5 seconds in all, past the first limit but only 2 seconds into the
  // 4 allowed on screen, so neither limit may end it.
  w.Step(120);
  EXPECT_EQ(finished, 0);
  Raise(Kind::Hidden);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(Break().IsRunning());
  // Ten more seconds exceed both limits, which shows that no leftover timeout finishes the break a
  // second time.
  w.Step(600);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(w.tw.log.errors.empty()) << w.tw.log.errors[0];
}

TEST_F(GameAds, WithoutAnAdToShowTheBreakGoesOnAtOnce) {
  struct Case {
    const char* what;
    std::function<void(GameAdsWorld&)> setup;
  };
  const std::vector<Case> cases = {
      {"no ad layer", [](GameAdsWorld&) {}},
      {"the SDK is not ready",
       [](GameAdsWorld& g) {
         g.w.StoreBuild();
         GameAdManager::Instance().Initialize(nullptr, false);
       }},
      {"started but nothing loaded", [](GameAdsWorld& g) { g.AdsReady(true, false); }},
      {"the app is paused",
       [](GameAdsWorld& g) {
         g.AdsReady();
         // The policy is idle with an ad loaded, so the pause is the one thing that keeps the ad
         // from being shown.
         g.w.tw.world.SetApplicationPaused(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The new world becomes the current one, so the manager the case sets up is the one its break
    // finds.
    GameAdsWorld fresh;
    c.setup(fresh);
    fresh.Break().Begin();
    // No frame has run since Begin, so the break must finish inside that call and not on a later
    // update.
    EXPECT_EQ(fresh.finished, 1);
    EXPECT_FALSE(fresh.Break().IsRunning());
    EXPECT_EQ(fresh.Shown(), 0u);
  }
}

TEST_F(GameAds, AStuckAdIsTimedOutOnUnscaledTimeAndTheGameGoesOn) {
  struct Case {
    const char* what;
    bool displayed;
    float limit;
    const char* line;
  };
  for (const Case& c :
       {Case{"never on screen", false, 2.0f, "InterstitialBreak: the ad took too long to come on screen; going on"},
        Case{"on screen too long", true, 4.0f, "InterstitialBreak: the ad took too long on screen; going on"}}) {
    SCOPED_TRACE(c.what);
    GameAdsWorld fresh;
    fresh.AdsReady();
    // Scaled time stands still from here on, so a limit counted on it would not be reached and the
    // loop below would run to its cap.
    fresh.w.tw.world.GetTime().SetTimeScale(0.0f);
    fresh.Break().Begin();
    // Sent directly after Begin, so the whole wait counts against the 4 seconds on screen instead
    // of the 2 for appearing.
    if (c.displayed) fresh.Raise(Kind::Displayed);
    int frames = 0;
    while (fresh.finished == 0 && frames < 1000) {
      fresh.w.Step();
      ++frames;
    }
    // At 60 frames a second the limits are 120 and 240 frames. The tolerance of 2.5 frames accepts
    // 118 to 122 for the first.
    EXPECT_NEAR(static_cast<float>(frames) * AdsTest::kDt, c.limit, 2.5f * AdsTest::kDt);
    EXPECT_TRUE(fresh.w.tw.log.HasInfo(c.line));
    EXPECT_EQ(GameAdManager::Instance().Inner().TimeoutCount(), 1);
    EXPECT_EQ(GameAdManager::Instance().Inner().State(), State::Idle);
    // The break is already over and the policy idle, so the late event must not raise the finished
    // event again.
    fresh.Raise(Kind::Hidden);  // the SDK closes it late
    EXPECT_EQ(fresh.finished, 1);
  }
}

TEST_F(GameAds, ABreakWhoseRequestTheStateMachineDroppedStillEnds) {
  AdsReady();
  // No frames pass in this test, so the finish cannot come from a timeout; it has to come from the
  // callback's false.
  Break().Begin();
  GameAdManager::Instance().Initialize(nullptr, false);  // a new wrapper: the request in progress ends with false
  EXPECT_EQ(finished, 1);
}

TEST_F(GameAds, TheMomentsRunTheInterstitialTimerBetweenPlaysAndSetTheInterval) {
  w.tw.Build(R"({"objects": [{"name": "Ads", "components": [{"type": "Game::AdMoments",
      "gameStartedEvent": {"asset": "Assets/Flow/GameStartedEvent"},
      "gameEndedEvent": {"asset": "Assets/Flow/GameEndedEvent"},
      "levelNumber": {"asset": "Assets/Flow/LevelNumber"}}]}]})");
  w.Step();
  GameAdManager& ads = GameAdManager::Instance();
  // The policy was not initialised here: pacing works without a wrapper.
  EXPECT_EQ(ads.InterstitialFrequency(), 1.0f) << "the level value gives its current value at once";
  w.tw.Res().Load<Game::BoolEventBroadcaster>("Assets/Flow/GameEndedEvent")->Raise(true);
  EXPECT_TRUE(ads.IsInterstitialTimerEnabled());
  // 60 frames make 1 second; the tolerance of 0.02 is slightly more than one frame, about 0.017.
  w.Step(60);
  EXPECT_NEAR(ads.InterstitialTimer(), 1.0f, 0.02f);
  w.tw.Res().Load<Game::VoidEventBroadcaster>("Assets/Flow/GameStartedEvent")->Raise();
  EXPECT_FALSE(ads.IsInterstitialTimerEnabled());
  // Moves the interval away from 1, so that the last check proves the level change set it and did
  // not merely find it there.
  ads.SetInterstitialInterval(5.0f);
  w.tw.Res().Load<Game::IntValue>("Assets/Flow/LevelNumber")->SetValue(3);
  EXPECT_EQ(ads.InterstitialFrequency(), 1.0f);
}

TEST_F(GameAds, MissingReferencesAreNamedOnceAndNothingBreaks) {
  w.tw.Build(R"({"objects": [{"name": "Ads", "components": [
      {"type": "Game::AdMoments", "gameStartedEvent": {"asset": "Assets/Flow/GameStartedEvent"}},
      {"type": "Game::InterstitialBreak"}]}]})");
  // Several frames run so that a message repeated on each update would lengthen the list compared
  // below.
  w.Step(3);
  EXPECT_EQ(w.tw.log.errors,
            (std::vector<std::string>{
                "Game::AdMoments on 'Ads': gameEndedEvent is not set; the ad policy gets no game moments",
                "Game::AdMoments on 'Ads': levelNumber is not set; the ad policy gets no game moments",
                "Game::InterstitialBreak on 'Ads': levelNumber is not set; no level is skipped"}));
  // Existing is asked because Instance would create the very manager that must be absent.
  EXPECT_EQ(GameAdManager::Existing(), nullptr) << "unfed, the moments create no manager";
}

TEST_F(GameAds, AWrongReferenceIsALoadErrorNamingTheFileAndPlace) {
  try {
    // The asset does exist, but it is an event channel, so the load fails on its type and not on a
    // missing file.
    w.tw.Build(R"({"objects": [{"name": "Ads", "components": [{"type": "Game::InterstitialBreak",
        "levelNumber": {"asset": "Assets/Flow/LoadGameEvent"}}]}]})");
    // Reached only when the build throws nothing, which would mean the wrong reference had been
    // accepted.
    FAIL() << "a channel is not a level number";
  } catch (const Platform::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("inline: /objects/0/components/0/levelNumber"), std::string::npos) << e.what();
  }
}

}  // namespace
