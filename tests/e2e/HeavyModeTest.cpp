// Heavy mode: every N frames the scene is saved with the snapshot writer and built again in a fresh world,
// and the state hash must survive each round trip. The saved street of the city (the scene the writer
// holds in full) and every shipped level of the game scene pass 600 frames of it: the spawned people,
// their looks and walks, the sound channels, the loaded assets and their run-time state (the score, the
// game state) all come through; so do the other scenes. Play goes on from each reload in step with a
// twin never reloaded. What a round trip loses is named.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/HeavyMode.h"
#include "platform/replay/StateHash.h"
#include "support/GameProcess.h"
#include "support/TestWorld.h"

namespace {

const std::string kStreet = std::string(DUSTOPOLIS_TEST_DATA_DIR) + "/e2e/SavedCity.scene.json";

TEST(HeavyMode, TheSavedStreetKeepsItsHashAndItsTwinOverTenRoundTrips) {
  App::HeavySettings s;
  s.resourcesDir = DUSTOPOLIS_RESOURCES_DIR;
  s.sceneFile = kStreet;
  s.seed = 21;
  s.frames = 600;
  s.every = 60;
  s.twin = true;
  const App::HeavyResult r = App::RunHeavy(s);
  ASSERT_TRUE(r.loaded) << r.error;
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.mismatch, "");
  // Play goes on from each reload as it would have without it.
  EXPECT_EQ(r.drift, "");
  EXPECT_EQ(r.frames, 600u);
  EXPECT_EQ(r.roundTrips, 10u);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Some seventeen times slower there, mostly in building the saves: two round trips of the first and the
// last level show that the save builds cleanly.
constexpr uint64_t kLevelFrames = 120;
const auto kLevels = testing::Values(1, 10);
#else
constexpr uint64_t kLevelFrames = 600;
const auto kLevels = testing::Range(1, 11);
#endif

class HeavyLevel : public testing::TestWithParam<int> {};

// The twin never reloaded shows that play goes on from each reload as it would have without it.
TEST_P(HeavyLevel, TheGameSceneKeepsItsHashAndItsTwinOverTenRoundTrips) {
  App::HeavySettings s;
  s.resourcesDir = DUSTOPOLIS_RESOURCES_DIR;
  s.seed = 21;
  s.level = GetParam();
  s.frames = kLevelFrames;
  s.twin = true;
  s.twinEvery = 60;
  const App::HeavyResult r = App::RunHeavy(s);
  ASSERT_TRUE(r.loaded) << r.error;
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.mismatch, "");
  EXPECT_EQ(r.drift, "");
  EXPECT_EQ(r.roundTrips, kLevelFrames / 60);
}

// The ten levels of the shipped bundle (ReplayTest checks that each has its replay).
INSTANTIATE_TEST_SUITE_P(Shipped, HeavyLevel, kLevels,
                         [](const testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

class HeavyScene : public testing::TestWithParam<const char*> {};

// The development keys' scene turns its level's own keys on at run time.
TEST_P(HeavyScene, KeepsItsHashAndItsTwinOverTheRoundTrips) {
  App::HeavySettings s;
  s.resourcesDir = DUSTOPOLIS_RESOURCES_DIR;
  s.scene = GetParam();
  s.seed = 21;
  s.frames = kLevelFrames;
  s.twin = true;
  s.twinEvery = 60;
  const App::HeavyResult r = App::RunHeavy(s);
  ASSERT_TRUE(r.loaded) << r.error;
  EXPECT_EQ(r.mismatch, "");
  EXPECT_EQ(r.drift, "");
  EXPECT_EQ(r.roundTrips, kLevelFrames / 60);
}

INSTANTIATE_TEST_SUITE_P(Other, HeavyScene, testing::Values("DevKeys", "SuckTest", "SimpleAds"));

TEST(HeavyMode, TheFlagReportsEachRun) {
  TestSupport::GameOutput kept = TestSupport::RunGame(
      "--headless --log-level error --heavy 60 --frames 120 --seed 21 --scene-file '" + kStreet + "'");
  EXPECT_EQ(kept.status, 0) << (kept.err.empty() ? "" : kept.err[0]);
  ASSERT_EQ(kept.out.size(), 1u);
  EXPECT_EQ(kept.out[0], "heavy: 120 frames, 2 round trips, every state hash kept");

  TestSupport::GameOutput twin =
      TestSupport::RunGame("--headless --log-level error --heavy 60 --heavy-twin --frames 120 --seed 21 --level 1");
  EXPECT_EQ(twin.status, 0) << (twin.err.empty() ? "" : twin.err[0]);
  ASSERT_EQ(twin.out.size(), 1u);
  EXPECT_EQ(twin.out[0], "heavy: 120 frames, 2 round trips, every state hash kept, in step with the twin");

  // A save does not hold a sound clip still loading: saved on the first frame, while the music's clip
  // loads, the reloaded play has no clip when its twin has it.
  TestSupport::GameOutput drifted =
      TestSupport::RunGame("--headless --log-level error --heavy 1 --heavy-twin --frames 3 --seed 21 --level 1");
  EXPECT_EQ(drifted.status, 1);
  ASSERT_FALSE(drifted.err.empty());
  EXPECT_NE(drifted.err[0].find("heavy: the reloaded play drifted from its twin at frame 2: "), std::string::npos)
      << drifted.err[0];

  TestSupport::GameOutput bad = TestSupport::RunGame("--headless --heavy 0");
  EXPECT_EQ(bad.status, 2);
}

// Played input goes on through the reloads; a save does not hold a suck in progress yet, so the round
// trip after the level started names the suckables it lost. A file that cannot be read is refused.
TEST(HeavyMode, PlaysTheInputThroughTheReloads) {
  App::HeavySettings s;
  s.resourcesDir = DUSTOPOLIS_RESOURCES_DIR;
  s.seed = 21;
  s.level = 1;
  s.frames = 120;
  s.inputFile = std::string(DUSTOPOLIS_TEST_DATA_DIR) + "/replays/short.input.txt";
  const App::HeavyResult played = App::RunHeavy(s);
  ASSERT_TRUE(played.loaded) << played.error;
  EXPECT_EQ(played.roundTrips, 1u);
  EXPECT_EQ(played.mismatch.rfind("frame 120: ", 0), 0u) << played.mismatch;
  EXPECT_NE(played.mismatch.find("Game::Suckable"), std::string::npos) << played.mismatch;
  // The score the save sets back is no swallow: no "+N" label rises for it.
  EXPECT_EQ(played.mismatch.find("UI/Popups"), std::string::npos) << played.mismatch;
  EXPECT_EQ(played.mismatch.find("Platform::Text"), std::string::npos) << played.mismatch;

  s.inputFile = std::string(DUSTOPOLIS_TEST_DATA_DIR) + "/replays/missing.input.txt";
  const App::HeavyResult missing = App::RunHeavy(s);
  EXPECT_FALSE(missing.loaded);
  EXPECT_NE(missing.error.find("missing.input.txt"), std::string::npos) << missing.error;
}

// What a round trip lost is named by object and counted by kind; no shipped scene loses anything now,
// so two small worlds stand for the state before and after.
TEST(HeavyMode, WhatARoundTripLostIsNamedAndCountedByKind) {
  const std::string scene = R"({"objects": [
    {"name": "Crate", "position": [1, 0, 0]},
    {"name": "Shelf", "children": [{"name": "Jar", "position": [0, 1, 0]}, {"name": "Jar", "position": [0, 2, 0]}]}]})";
  TestSupport::TestWorld before, after;
  before.Build(scene);
  after.Build(scene);
  after.world.Roots()[1]->GetTransform().Children()[1]->SetLocalPosition({0, 3, 0});
  after.world.Roots()[0]->SetActive(false);
  EXPECT_EQ(App::HeavyDifference(Platform::StateDigest::Of(before.world), Platform::StateDigest::Of(after.world), 60),
            "frame 60: 2 of 5 state entries differ, first Crate (placement and activity); by kind: placement and "
            "activity 2");
  after.Build(R"({"objects": [{"name": "Extra"}]})");
  EXPECT_NE(App::HeavyDifference(Platform::StateDigest::Of(before.world), Platform::StateDigest::Of(after.world), 120)
                .find("frame 120: the state had 5 entries before the round trip, 6 after; "),
            std::string::npos);
}

}  // namespace
