// The rewarded ad in the real game (headless, the development build's simulated ad layer): the offer at a
// level's start, a tap on it that is not the start of play, and the power step granted by the watched ad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Modules.h"
#include "game/ads/RewardedBoost.h"
#include "game/flow/GameStateController.h"
#include "game/suction/Player.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Taps where the test says, on the frame after it asks.
struct Taps : Platform::InputBackend {
  std::vector<Platform::InputEvent> next;
  void Poll(uint64_t, std::vector<Platform::InputEvent>& out) override {
    out.insert(out.end(), next.begin(), next.end());
    next.clear();
  }
  void Press(float x, float y, bool down) {
    Platform::InputEvent e;
    e.type = down ? Platform::InputEvent::Type::PointerDown : Platform::InputEvent::Type::PointerUp;
    e.x = x;
    e.y = y;
    next.push_back(e);
  }
};

struct BoostGame {
  BoostGame() {
    tw.world.MakeCurrent();
    App::RegisterModules(tw.world, tw.types);
    tw.world.GetRandom().Seed(7);
    tw.world.GetInput().SetBackend(&taps);
    EXPECT_TRUE(Platform::LoadScene(tw.world, "Game"));
  }
  ~BoostGame() { tw.world.GetInput().SetBackend(nullptr); }
  // Runs frames until done() holds, at most limit of them.
  template <class F>
  bool RunUntil(F done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      tw.world.Frame(kDt);
    }
    return done();
  }
  void Tap(Platform::Vector2 at) {
    taps.Press(at.x, at.y, true);
    tw.world.Frame(kDt);
    taps.Press(at.x, at.y, false);
    tw.world.Frame(kDt);
  }
  Platform::Vector2 ButtonCentre() { return tw.world.Get<Platform::UiSystem>()->ScreenRectOf(Button()).Center(); }
  Game::RewardedBoost& Boost() { return *tw.world.Find("Ads")->GetComponent<Game::RewardedBoost>(); }
  Platform::SceneObject& Button() { return tw.world.Find("UI")->GetTransform().Find("BoostButton")->GetSceneObject(); }
  Game::GameStates State() {
    return tw.Res().Load<Game::GameStateController>("Assets/Flow/GameStateController")->GameState();
  }
  int Power() {
    auto* player = tw.world.FindObjectOfType<Game::Player>();
    return player ? player->SuckingPower() : 0;
  }

  TestSupport::TestWorld tw;
  Taps taps;
};

TEST(RewardedBoost, TheWatchedAdStartsTheLevelOnePowerUpAndTheTapDoesNotStartPlay) {
  BoostGame game;
  ASSERT_TRUE(game.RunUntil([&] { return game.Boost().IsOffered(); }, 3600)) << "the simulated ad never got ready";
  EXPECT_TRUE(game.Button().ActiveSelf());
  EXPECT_EQ(game.State(), Game::GameStates::Loaded);
  EXPECT_EQ(game.Power(), 1);
  game.Tap(game.ButtonCentre());
  EXPECT_EQ(game.State(), Game::GameStates::Loaded) << "the tap was the button's";
  EXPECT_FALSE(game.Button().ActiveSelf());
  EXPECT_TRUE(game.Boost().IsWaiting());
  ASSERT_TRUE(game.RunUntil([&] { return !game.Boost().IsWaiting(); }, 1800)) << "the simulated ad never ended";
  EXPECT_EQ(game.Power(), 2);
  // One offer a level: the ad loads again, the button stays away.
  game.RunUntil([] { return false; }, 600);
  EXPECT_FALSE(game.Boost().IsOffered());
  EXPECT_FALSE(game.Button().ActiveSelf());
  EXPECT_TRUE(game.tw.log.errors.empty()) << game.tw.log.errors[0];
}

TEST(RewardedBoost, TheOfferLeavesWhenPlayStarts) {
  BoostGame game;
  ASSERT_TRUE(game.RunUntil([&] { return game.Boost().IsOffered(); }, 3600));
  const Platform::Vector2 screen = game.tw.world.Get<Platform::UiSystem>()->ScreenSize();
  game.Tap({screen.x / 2, screen.y / 2});
  EXPECT_EQ(game.State(), Game::GameStates::Started);
  EXPECT_FALSE(game.Boost().IsOffered());
  EXPECT_FALSE(game.Button().ActiveSelf());
  EXPECT_FALSE(game.Boost().IsUsed());
  EXPECT_EQ(game.Power(), 1);
}

}  // namespace
