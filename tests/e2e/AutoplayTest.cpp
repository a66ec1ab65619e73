// The autoplay bot wins the first level of the real game and the game moves on to the second.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/Modules.h"
#include "game/flow/GameStateController.h"
#include "game/flow/Level.h"
#include "game/flow/ReactiveValue.h"
#include "game/ui/LevelNumberText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "support/TextFiles.h"

namespace {

using TestSupport::ReadLines;

// The cap below counts frames, so its ten minutes hold only at this step: 36,000 frames of 1/60
// second.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrameCap = 60 * 60 * 10;  // ten minutes of game time

TEST(Autoplay, TheBotWinsLevelOneAndTheGameWaitsOnLevelTwo) {
  TestSupport::TestWorld tw;
  tw.world.MakeCurrent();
  App::RegisterModules(tw.world, tw.types);
  // Seeded before the scene loads, so the random draws made while loading repeat from run to run
  // as well.
  tw.world.GetRandom().Seed(6);
  std::vector<std::string> reports;
  App::AutoplayBot::Settings settings;
  settings.levelLimit = 1;
  settings.report = [&](const std::string& line) { reports.push_back(line); };
  App::AutoplayBot bot(tw.world, settings);
  // The bot supplies the input from the first frame on. The world only points to it, so the
  // backend has to be cleared before the bot goes away.
  tw.world.GetInput().SetBackend(&bot);
  ASSERT_TRUE(Platform::LoadScene(tw.world, "Game")) << (tw.log.errors.empty() ? "" : tw.log.errors[0]);

  auto* state = tw.Res().Load<Game::GameStateController>("Assets/Flow/GameStateController");
  auto* score = tw.Res().Load<Game::IntValue>("Assets/Flow/Score");
  auto* levelNumber = tw.Res().Load<Game::IntValue>("Assets/Flow/LevelNumber");
  int frames = 0;
  // Minus one means that no win has been seen yet, so the values are taken only on the first frame
  // that ends in the Ended state.
  int scoreAtWin = -1;
  float barAtWin = -1.0f;
  auto* bar = tw.world.Find("LevelProgress")->GetComponent<Platform::Slider>();
  for (; frames < kFrameCap; ++frames) {
    tw.world.Frame(kDt);
    if (scoreAtWin < 0 && state->GameState() == Game::GameStates::Ended) {
      scoreAtWin = score->Value();
      barAtWin = bar->GetValue();
    }
    // The bot being finished is not enough: the loop runs on until the next level is loaded,
    // because the checks below look at that level.
    if (bot.IsFinished() && state->GameState() == Game::GameStates::Loaded) break;
  }
  // Done before the checks, since a failing assert leaves the test at once. The bot is destroyed
  // before the world, which would otherwise keep a pointer to it.
  tw.world.GetInput().SetBackend(nullptr);
  ASSERT_LT(frames, kFrameCap) << "no win in ten minutes of play; score " << score->Value();

  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("level 1 won in ", 0), 0u) << reports[0];
  // The stored number counts from 0, so 1 stands for the level whose label reads "Level 2" and
  // whose object is Level02.
  EXPECT_EQ(levelNumber->Value(), 1);
  // The win wrote the score back to 0, while the bar stays full under the win panel; swallows that
  // finished during the win effect are cleared when the ad break after the effect finishes, so level 2
  // starts from 0 and its bar empty.
  EXPECT_EQ(scoreAtWin, 0);
  EXPECT_FLOAT_EQ(barAtWin, 1.0f);
  EXPECT_EQ(score->Value(), 0);
  EXPECT_FLOAT_EQ(bar->GetValue(), 0.0f);
  auto* label = tw.world.FindObjectOfType<Game::UI::LevelNumberText>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<Platform::Text>()->GetText(), "Level 2");
  auto* level = tw.world.FindObjectOfType<Game::Level>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetSceneObject().Name(), "Level02");
  EXPECT_FALSE(tw.world.Find("WinPanel")) << "the win panel is hidden again";
  EXPECT_TRUE(tw.log.errors.empty()) << tw.log.errors[0];
}

TEST(Autoplay, TheHeadlessGameQuitsAfterTheWonLevelsItWasAskedFor) {
  const std::string out = ::testing::TempDir() + "dustopolis_autoplay.out";
  const std::string err = ::testing::TempDir() + "dustopolis_autoplay.err";
  const std::string cmd = std::string("'") + DUSTOPOLIS_EXE +
                          "' --headless --autoplay --levels 1 --seed 3 --log-level error >'" + out + "' 2>'" + err +
                          "'";
  const int raw = std::system(cmd.c_str());
  // The value from system is a wait status and not the exit code, which can be read from it only
  // if the process exited normally.
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  const auto lines = ReadLines(out);
  // At log level error the bot's report is the only line left on standard output.
  ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines.back());
  EXPECT_EQ(lines[0].rfind("level 1 won in ", 0), 0u) << lines[0];
  const auto errors = ReadLines(err);
  EXPECT_TRUE(errors.empty()) << errors[0];
}

}  // namespace
