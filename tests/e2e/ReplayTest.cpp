// Recorded plays of the real game play back hash for hash: one won play of every shipped level (cut short
// in the sanitizer build, see kFrameCut), and a short scripted play whose final state hash is pinned here,
// so that a change of behaviour between builds shows. When a change of behaviour or of resources/ is meant,
// re-record with scripts/record-replays and commit the new replays (and a re-pinned kShortReplayFinalHash)
// in the same commit, saying why in its message.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/BuildInfo.h"
#include "app/ReplayCheck.h"
#include "app/Setup.h"
#include "game/flow/LevelBundle.h"
#include "platform/replay/ReplaySession.h"
#include "platform/replay/ResourcesDigest.h"
#include "platform/replay/StateHash.h"
#include "platform/resources/Resources.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kShortReplayFinalHash = "f06bc437e8701795";
const std::string kReplays = std::string(DUSTOPOLIS_TEST_DATA_DIR) + "/replays";
const std::string kReRecord = "; if the change is meant, run scripts/record-replays and commit the replays saying why";

/// Plays a replay in-process exactly as `dustopolis --headless --replay FILE` does; with frameLimit, only
/// that many frames of it.
App::ReplayResult PlayBack(const Platform::Replay& replay, uint64_t frameLimit = 0) {
  return App::PlayReplay(replay, DUSTOPOLIS_RESOURCES_DIR, frameLimit);
}

Platform::Replay Load(const std::string& file) {
  Platform::Replay replay;
  std::string error;
  EXPECT_TRUE(Platform::LoadReplay(file, replay, error)) << error;
  EXPECT_EQ(Platform::FormatHash(replay.resourcesDigest),
            Platform::FormatHash(Platform::ResourcesDigest(DUSTOPOLIS_RESOURCES_DIR, replay.scene)))
      << file << " was recorded with other resources" << kReRecord;
  return replay;
}

size_t ShippedLevels() {
  Platform::World world;
  App::SetUpWorld(world, DUSTOPOLIS_RESOURCES_DIR);
  auto* bundle = world.Get<Platform::Resources>()->Load<Game::LevelBundle>("LevelBundles/Default");
  return bundle ? bundle->Levels.size() : 0;
}

std::string LevelReplayFile(size_t n) {
  char name[32];
  std::snprintf(name, sizeof name, "/level%02zu.replay", n);
  return kReplays + name;
}

/// The level numbers of the level replays in tests/data/replays (one test each, so they run side by side).
std::vector<size_t> RecordedLevels() {
  std::vector<size_t> levels;
  for (size_t n = 1; fs::exists(LevelReplayFile(n)); ++n) levels.push_back(n);
  return levels;
}

TEST(Replay, EveryShippedLevelHasAReplayAndNoOtherLevelDoes) {
  const size_t shipped = ShippedLevels();
  ASSERT_GT(shipped, 0u);
  EXPECT_EQ(RecordedLevels().size(), shipped) << kReplays << " holds replays of levels 1 to " << RecordedLevels().size()
                                              << ", the bundle ships " << shipped << kReRecord;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer builds run the game some seventeen times slower: there each level replay plays its first
// twenty seconds (twenty checkpoints), enough to show that the level builds and plays cleanly and that this
// build agrees with the release build's recording; the release suite plays every replay to its win.
constexpr uint64_t kFrameCut = 20 * 60;
#else
constexpr uint64_t kFrameCut = 0;
#endif

class LevelReplay : public ::testing::TestWithParam<size_t> {};

TEST_P(LevelReplay, ReplaysHashForHashAndWinsItsLevel) {
  const size_t n = GetParam();
  const std::string file = LevelReplayFile(n);
  const Platform::Replay replay = Load(file);
  ASSERT_EQ(replay.level, static_cast<int>(n)) << file;
  const App::ReplayResult p = PlayBack(replay, kFrameCut);
  EXPECT_TRUE(p.errors.empty()) << file << ": " << p.errors.front();
  if (kFrameCut > 0 && kFrameCut < replay.EndFrame()) {
    ASSERT_NE(p.status, Platform::ReplayPlayer::Status::Mismatched) << file << ": " << p.mismatch << kReRecord;
    EXPECT_EQ(p.matched, kFrameCut / Platform::Replay::kCheckpointFrames) << file;
    return;
  }
  EXPECT_EQ(p.status, Platform::ReplayPlayer::Status::Matched) << file << ": " << p.mismatch << kReRecord;
  EXPECT_EQ(p.matched, replay.checkpoints.size()) << file;
  bool won = false;
  for (const auto& line : p.infos) won = won || line == "level " + std::to_string(n) + " won";
  EXPECT_TRUE(won) << file << ": the play does not win its level";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelReplay, ::testing::ValuesIn(RecordedLevels()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return "Level" + std::to_string(info.param);
                         });

TEST(Replay, TheShortReplayEndsOnItsPinnedHash) {
  const Platform::Replay replay = Load(kReplays + "/short.replay");
  const App::ReplayResult p = PlayBack(replay);
  ASSERT_EQ(p.status, Platform::ReplayPlayer::Status::Matched) << p.mismatch << kReRecord;
  // The replay's own hashes move with a re-recording; this one moves only by hand.
  EXPECT_EQ(Platform::FormatHash(p.lastHash), kShortReplayFinalHash)
      << "the game now ends the short play in another state; if that is meant, re-record, re-pin and say why";
}

/// The game headless with only its errors printed; its output files are named after the test.
TestSupport::GameOutput Dustopolis(const std::string& args) {
  return TestSupport::RunGame("--headless --log-level error " + args);
}

/// The short replay with one header line replaced, written to a temporary file.
std::string ShortReplayWith(const std::string& key, const std::string& value) {
  std::ifstream f(kReplays + "/short.replay");
  std::stringstream ss;
  for (std::string line; std::getline(f, line);)
    ss << (line.rfind(key + " ", 0) == 0 ? key + " " + value : line) << "\n";
  std::string file = ::testing::TempDir() + "dustopolis_" + key + ".replay";
  std::ofstream(file) << ss.str();
  return file;
}

TEST(Replay, TheGamePlaysAReplayOfItsOwnBuildAndRefusesOthersUnlessForced) {
  // A recording of this very build plays without question.
  const std::string mine = ::testing::TempDir() + "dustopolis_mine.replay";
  TestSupport::GameOutput rec =
      Dustopolis("--input '" + kReplays + "/short.input.txt' --seed 11 --record '" + mine + "'");
  ASSERT_EQ(rec.status, 0) << (rec.err.empty() ? "" : rec.err[0]);
  Platform::Replay recorded = Load(mine);
  EXPECT_EQ(recorded.version, App::Version()) << "a bug report's replay names its release";
  TestSupport::GameOutput own = Dustopolis("--replay '" + mine + "'");
  EXPECT_EQ(own.status, 0) << (own.err.empty() ? "" : own.err[0]);
  ASSERT_EQ(own.out.size(), 1u);
  EXPECT_NE(own.out[0].find(": 600 frames, all 10 state hashes match"), std::string::npos) << own.out[0];

  const std::string other = ShortReplayWith("build", "someone-elses");
  TestSupport::GameOutput refused = Dustopolis("--replay '" + other + "'");
  EXPECT_EQ(refused.status, 1);
  ASSERT_EQ(refused.err.size(), 1u) << "one line, before anything runs";
  EXPECT_NE(refused.err[0].find("recorded by build someone-elses, this is build "), std::string::npos)
      << refused.err[0];
  EXPECT_NE(refused.err[0].find("(--force-replay plays it anyway)"), std::string::npos) << refused.err[0];
  EXPECT_TRUE(refused.out.empty());

  TestSupport::GameOutput forced = Dustopolis("--replay '" + other + "' --force-replay");
  EXPECT_EQ(forced.status, 0) << (forced.err.empty() ? "" : forced.err[0]);

  TestSupport::GameOutput version = Dustopolis("--replay '" + ShortReplayWith("dustopolis-replay", "9") + "'");
  EXPECT_EQ(version.status, 1);
  ASSERT_EQ(version.err.size(), 1u);
  EXPECT_NE(
      version.err[0].find(":1: replay format version 9; this build reads version 1 (--force-replay plays it anyway)"),
      std::string::npos)
      << version.err[0];

  TestSupport::GameOutput digest =
      Dustopolis("--replay '" + ShortReplayWith("resources", "0123456789abcdef") + "' --force-replay");
  EXPECT_EQ(digest.status, 0) << "forced past other resources too";
}

// A recording stopped by a signal keeps its frames so far, says it was cut short, and plays back.
TEST(Replay, ARecordingStoppedBySigintOrSigtermKeepsWhatItRecorded) {
  for (const std::string signal : {"TERM", "INT"}) {
    SCOPED_TRACE(signal);
    const std::string file = ::testing::TempDir() + "dustopolis_cut_" + signal + ".replay";
    std::remove(file.c_str());
    // Long enough never to end by itself; the signal comes once frames run (or, on a slow build, while
    // the scene loads: the run then stops after its first frame).
    const std::string cmd = "timeout --preserve-status -s " + signal +
                            " 2 '" DUSTOPOLIS_EXE
                            "' --headless --log-level error --frames 100000000 --seed 5 --record '" +
                            file + "' >/dev/null 2>&1";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 128 + (signal == "TERM" ? SIGTERM : SIGINT));
    Platform::Replay cut;
    std::string error;
    ASSERT_TRUE(Platform::LoadReplay(file, cut, error)) << error;
    EXPECT_EQ(cut.cutShort, "SIG" + signal);
    EXPECT_GE(cut.EndFrame(), 1u);
    TestSupport::GameOutput played = Dustopolis("--replay '" + file + "'");
    EXPECT_EQ(played.status, 0) << (played.err.empty() ? "" : played.err[0]);
    ASSERT_EQ(played.out.size(), 1u);
    EXPECT_NE(played.out[0].find(std::to_string(cut.EndFrame()) + " frames, all "), std::string::npos) << played.out[0];
  }
}

// The device a play met is part of it: the same input on another screen, safe area or vibration switch
// plays another game, so a replay sets up the recorded one (here one the recording did not have).
TEST(Replay, AReplaySetsUpTheRecordedDevice) {
  Platform::Replay desktop = Load(kReplays + "/short.replay");
  desktop.checkpoints.resize(1);
  for (const auto& [what, device, differs] :
       std::vector<std::tuple<std::string, Platform::Replay::Device, std::string>>{
           {"a phone held upright", {720, 1280, false, 2, {}}, "Main Camera (placement and activity)"},
           {"a device that vibrates",
            {1280, 720, true, 2, {}},
            "UI/Pause/Panel/Box/Vibration (placement and activity)"},
           {"a notch", {1280, 720, false, 2, {0, 40, 0, 30}}, "UI/LevelLabel (Platform::RectTransform)"}}) {
    Platform::Replay other = desktop;
    other.device = device;
    const App::ReplayResult p = PlayBack(other);
    EXPECT_EQ(p.status, Platform::ReplayPlayer::Status::Mismatched) << what;
    EXPECT_EQ(p.mismatch, "frame 60: the state differs at " + differs) << what;
  }
}

TEST(Replay, AReplayThatPartsStopsAtTheFirstDifferingCheckpointNamingTheObject) {
  TestSupport::GameOutput r = Dustopolis("--replay '" + ShortReplayWith("seed", "12") + "' --force-replay");
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.err.size(), 1u);
  EXPECT_NE(r.err[0].find(": frame 60: the state differs at "), std::string::npos) << r.err[0];
  EXPECT_TRUE(r.out.empty());
}

}  // namespace
