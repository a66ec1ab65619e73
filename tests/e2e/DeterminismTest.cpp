// The same seed, fixed dt and input give the same play: two runs of the real game agree, and a short
// scripted play ends in a pinned state, so that a change of behaviour between builds is caught.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/AutoplayBot.h"
#include "app/Modules.h"
#include "game/flow/ReactiveValue.h"
#include "platform/input/ScriptedInput.h"
#include "platform/replay/StateHash.h"
#include "support/TestWorld.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

/// The game as the executable builds it, with the given seed.
struct GameRun {
  explicit GameRun(uint32_t seed) {
    tw.world.MakeCurrent();
    App::RegisterModules(tw.world, tw.types);
    tw.world.GetRandom().Seed(seed);
  }
  /// Loads the Game scene and runs frames with input from backend.
  void Play(Platform::InputBackend& backend, int frames) {
    tw.world.GetInput().SetBackend(&backend);
    EXPECT_TRUE(Platform::LoadScene(tw.world, "Game"));
    for (int i = 0; i < frames; ++i) tw.world.Frame(kDt);
    tw.world.GetInput().SetBackend(nullptr);
  }
  int Score() { return tw.Res().Load<::Game::IntValue>("Assets/Flow/Score")->Value(); }
  /// The state hash replays compare: every object's placement and activity, every serialized field and
  /// declared run-time state (the score, the level number and the game state among them), the generator.
  uint64_t Hash() { return Platform::StateHash(tw.world); }

  TestSupport::TestWorld tw;
};

uint64_t BotPlayHash(uint32_t seed, int frames) {
  GameRun game(seed);
  App::AutoplayBot::Settings settings;
  settings.levelLimit = 0;
  settings.report = [](const std::string&) {};
  App::AutoplayBot bot(game.tw.world, settings);
  game.Play(bot, frames);
  return game.Hash();
}

TEST(Determinism, TwoPlaysWithTheSameSeedAndBotEndInTheSameState) {
  const uint64_t first = BotPlayHash(11, 1500);
  const uint64_t second = BotPlayHash(11, 1500);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, BotPlayHash(12, 1500)) << "the seed reaches the play (spawn places, clutter)";
}

// The state after tests/data/e2e/short_play.input.txt with seed 7, on every build type (release and the
// sanitizer build agree). When a change of behaviour is meant, re-pin: run this test, put the hash it
// prints below, and give the reason in the commit message.
constexpr uint64_t kShortPlayHash = 0x592167e5c3a9ff38ull;

TEST(Determinism, AShortScriptedPlayEndsInThePinnedState) {
  Platform::ScriptedInput script;
  std::string error;
  ASSERT_TRUE(script.LoadFile(std::string(DUSTOPOLIS_TEST_DATA_DIR) + "/e2e/short_play.input.txt", error)) << error;
  GameRun game(7);
  game.Play(script, static_cast<int>(script.LastFrame()) + 60);
  EXPECT_GT(game.Score(), 0) << "the walk swallows things, so the hash covers the suction";
  const uint64_t hash = game.Hash();
  char shown[32];
  std::snprintf(shown, sizeof shown, "0x%016llxull", static_cast<unsigned long long>(hash));
  EXPECT_EQ(hash, kShortPlayHash) << "the play changed: the state hash is now " << shown;
  EXPECT_TRUE(game.tw.log.errors.empty()) << game.tw.log.errors[0];
}

}  // namespace
