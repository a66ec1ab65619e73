// Heavy mode: every N frames the scene is saved with the snapshot writer and built again in a fresh world,
// and the state hash must survive each round trip. The saved street of the city (the scene the writer
// holds in full) passes 600 frames of it. The game scene keeps its spawned people, their looks and walks
// and its sound channels; only the state machine's state (an asset's run-time state, which no save
// holds yet) is lost, and heavy mode says so.
#include <gtest/gtest.h>

#include <regex>

#include "app/HeavyMode.h"
#include "support/GameProcess.h"

namespace {

const std::string kStreet = std::string(DUSTOPOLIS_TEST_DATA_DIR) + "/e2e/SavedCity.scene.json";

TEST(HeavyMode, TheSavedStreetKeepsItsHashOverTenRoundTrips) {
  App::HeavySettings s;
  s.resourcesDir = DUSTOPOLIS_RESOURCES_DIR;
  s.sceneFile = kStreet;
  s.seed = 21;
  s.frames = 600;
  s.every = 60;
  const App::HeavyResult r = App::RunHeavy(s);
  ASSERT_TRUE(r.loaded) << r.error;
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.mismatch, "");
  EXPECT_EQ(r.frames, 600u);
  EXPECT_EQ(r.roundTrips, 10u);
}

TEST(HeavyMode, TheFlagReportsEachRunAndNamesWhatARoundTripLost) {
  TestSupport::GameOutput kept = TestSupport::RunGame(
      "--headless --log-level error --heavy 60 --frames 120 --seed 21 --scene-file '" + kStreet + "'");
  EXPECT_EQ(kept.status, 0) << (kept.err.empty() ? "" : kept.err[0]);
  ASSERT_EQ(kept.out.size(), 1u);
  EXPECT_EQ(kept.out[0], "heavy: 120 frames, 2 round trips, every state hash kept");

  TestSupport::GameOutput lost = TestSupport::RunGame("--headless --log-level error --heavy 60 --frames 60 --seed 21");
  EXPECT_EQ(lost.status, 1);
  ASSERT_EQ(lost.err.size(), 1u);
  EXPECT_TRUE(
      std::regex_match(lost.err[0], std::regex("heavy: frame 60: 1 of [0-9]+ state entries differ, first "
                                               "Assets/Flow/GameStateController \\(Game::GameStateController\\); "
                                               "by kind: Game::GameStateController 1")))
      << lost.err[0];

  TestSupport::GameOutput bad = TestSupport::RunGame("--headless --heavy 0");
  EXPECT_EQ(bad.status, 2);
}

}  // namespace
