// The shipped levels: each holds enough for its target and for every upgrade, the bot wins the ten levels and
// three repeats of the last, and the last level keeps offering points past everything it holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/Modules.h"
#include "game/flow/GameStateController.h"
#include "game/flow/Level.h"
#include "game/flow/LevelBundle.h"
#include "game/flow/ReactiveValue.h"
#include "game/suction/Player.h"
#include "game/suction/Suckable.h"
#include "support/TestWorld.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

int Target(int levelNumber) { return levelNumber * 150 + 350; }

/// The score on offer in what a level holds now (its active suckables), by the power each one needs.
struct Offer {
  int byPower[4] = {};
  /// What a vacuum of this power can take: everything needing less.
  int Below(int power) const {
    int score = 0;
    for (int p = 0; p < power && p < 4; ++p) score += (p + 1) * byPower[p];
    return score;
  }
  int Score() const { return Below(4); }
};

Offer OfferOf(Platform::SceneObject& level) {
  std::vector<Game::Suckable*> found;
  level.GetComponentsInChildren(found, false);
  Offer o;
  for (const Game::Suckable* s : found)
    if (s->suckPowerNeeded >= 0 && s->suckPowerNeeded < 4) ++o.byPower[s->suckPowerNeeded];
  return o;
}

class LevelsTest : public ::testing::Test {
 protected:
  LevelsTest() {
    tw.world.MakeCurrent();
    App::RegisterModules(tw.world, tw.types);
    tw.world.GetRandom().Seed(3);
  }
  /// Loads the game with the bot playing; levelLimit 0 plays on.
  void Play(int levelLimit) {
    App::AutoplayBot::Settings settings;
    settings.levelLimit = levelLimit;
    settings.report = [this](const std::string& line) {
      reports.push_back(line);
      std::printf("%s\n", line.c_str());
    };
    bot = std::make_unique<App::AutoplayBot>(tw.world, settings);
    tw.world.GetInput().SetBackend(bot.get());
    ASSERT_TRUE(Platform::LoadScene(tw.world, "Game")) << (tw.log.errors.empty() ? "" : tw.log.errors[0]);
    state = tw.Res().Load<Game::GameStateController>("Assets/Flow/GameStateController");
    levelNumber = tw.Res().Load<Game::IntValue>("Assets/Flow/LevelNumber");
  }
  /// Steps until `wins` levels are won (or `maxFrames` pass); returns the frames it took.
  int RunUntilWon(size_t wins, int maxFrames) {
    int frames = 0;
    while (reports.size() < wins && frames < maxFrames) {
      tw.world.Frame(kDt);
      ++frames;
    }
    return frames;
  }
  ~LevelsTest() override { tw.world.GetInput().SetBackend(nullptr); }

  TestSupport::TestWorld tw;
  std::unique_ptr<App::AutoplayBot> bot;
  std::vector<std::string> reports;
  Game::GameStateController* state = nullptr;
  Game::IntValue* levelNumber = nullptr;
};

// Twice what each upgrade asks for and half again the target: room for a player who does not find
// every last thing.
TEST_F(LevelsTest, EveryLevelHoldsEnoughForItsTargetAndForEveryUpgrade) {
  Play(1);  // the scene's camera, which the mess makers' pools want
  auto* bundle = tw.Res().Load<Game::LevelBundle>("LevelBundles/Default");
  ASSERT_NE(bundle, nullptr);
  ASSERT_GE(bundle->Levels.size(), 10u);
  for (size_t i = 0; i < bundle->Levels.size(); ++i) {
    Platform::SceneObject* level = bundle->Levels[i]->Instantiate(nullptr);
    ASSERT_NE(level, nullptr);
    SCOPED_TRACE(level->Name());
    const Offer offer = OfferOf(*level);
    EXPECT_GE(2 * offer.Score(), 3 * Target(static_cast<int>(i)));
    std::vector<Game::Player*> players;
    level->GetComponentsInChildren(players, false);
    ASSERT_EQ(players.size(), 1u);
    const std::vector<int>& thresholds = players[0]->UpgradeRequirements();
    ASSERT_EQ(thresholds.size(), 3u);
    for (int power = 1; power <= 3; ++power)
      EXPECT_GT(offer.Below(power), 2 * thresholds[static_cast<size_t>(power - 1)]) << "at power " << power;
    tw.world.DestroyImmediate(level);
  }
  EXPECT_TRUE(tw.log.errors.empty()) << tw.log.errors[0];
}

// The bundle clamps to its last level: levels 11 to 13 are the last template again, with growing targets.
TEST_F(LevelsTest, TheBotWinsTheTenLevelsAndThreeRepeatsOfTheLast) {
  Play(13);
  const int frames = RunUntilWon(13, 13 * 10 * 60 * 60);
  ASSERT_EQ(reports.size(), 13u) << "after " << frames / 60 << " s; score "
                                 << tw.Res().Load<Game::IntValue>("Assets/Flow/Score")->Value();
  for (size_t i = 0; i < reports.size(); ++i)
    EXPECT_EQ(reports[i].rfind("level " + std::to_string(i + 1) + " won in ", 0), 0u) << reports[i];
  // The next level is built once the win effect has played.
  for (int i = 0; i < 10 * 60 && state->GameState() != Game::GameStates::Loaded; ++i) tw.world.Frame(kDt);
  EXPECT_EQ(levelNumber->Value(), 13);
  auto* level = tw.world.FindObjectOfType<Game::Level>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetSceneObject().Name(), "Level10");
  EXPECT_TRUE(tw.log.errors.empty()) << tw.log.errors[0];
}

// Its mess makers put clutter down again on every visit, so the last level is won even where the target
// is well past everything it holds.
TEST_F(LevelsTest, TheLastLevelKeepsOfferingPointsPastEverythingItHolds) {
  Play(1);
  auto* bundle = tw.Res().Load<Game::LevelBundle>("LevelBundles/Default");
  ASSERT_NE(bundle, nullptr);
  levelNumber->SetValue(static_cast<int>(bundle->Levels.size()) - 1);
  tw.world.Frame(kDt);
  auto* level = tw.world.FindObjectOfType<Game::Level>();
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(state->GameState(), Game::GameStates::Loaded);
  // A level number whose target is a fifth beyond the whole offer; the target is read at every swallow.
  const int offer = OfferOf(level->GetSceneObject()).Score();
  const int number = (offer * 6 / 5 - 350) / 150 + 1;
  levelNumber->SetValue(number);
  ASSERT_GT(Target(number), offer * 6 / 5);
  const int frames = RunUntilWon(1, 20 * 60 * 60);
  ASSERT_EQ(reports.size(), 1u) << "no win in " << frames / 60 << " s; score "
                                << tw.Res().Load<Game::IntValue>("Assets/Flow/Score")->Value() << " of "
                                << Target(number) << ", the level held " << offer;
  EXPECT_EQ(reports[0].rfind("level " + std::to_string(number + 1) + " won in ", 0), 0u) << reports[0];
  EXPECT_TRUE(tw.log.errors.empty()) << tw.log.errors[0];
}

}  // namespace
