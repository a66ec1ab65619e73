// Runs the real game executable headless and reads what it prints.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

using TestSupport::GameOutput;
using TestSupport::RunGame;

// The lines of interest in order, with anything else between them.
std::vector<std::string> FlowLines(const std::vector<std::string>& lines) {
  // Keeps the order of the output, so a caller can compare the whole sequence at once. The prefix
  // "level " includes its space, and a line with anything before the prefix is dropped.
  std::vector<std::string> flow;
  for (const auto& l : lines)
    if (l.rfind("game state", 0) == 0 || l.rfind("level ", 0) == 0) flow.push_back(l);
  return flow;
}

const std::string kData = DUSTOPOLIS_TEST_DATA_DIR "/e2e";

// The expected list shows both ways a level can end: the win on level 1 leads to loading level 2,
// while the loss on level 2 loads level 2 again. It stops at Loaded, so the second try at level 2
// is never started.
TEST(GameRun, ADevKeysPlayShowsAWonAndALostLevelInItsLog) {
  GameOutput r = RunGame("--headless --seed 7 --scene DevKeys --input '" + kData + "/win_then_lose.input.txt'");
  EXPECT_EQ(r.status, 0);
  // The streamed part is evaluated only when the check fails, so err[0] is not read while err is
  // empty.
  EXPECT_TRUE(r.err.empty()) << r.err[0];
  const std::vector<std::string> expected = {
      "game state Loading", "level 1 loaded",        "game state Loaded",  "game state Started",
      "level 1 won",        "game state Ended, won", "game state Loading", "level 2 loaded",
      "game state Loaded",  "game state Started",    "level 2 lost",       "game state Ended, lost",
      "game state Loading", "level 2 loaded",        "game state Loaded",
  };
  EXPECT_EQ(FlowLines(r.out), expected);
}

// Thirty frames of 0.02 s are 0.6 s of play without any input. The exact comparison fails if a
// "game state Started" line shows up in that time.
TEST(GameRun, TheGameSceneWaitsForATapAfterLoading) {
  GameOutput r = RunGame("--headless --frames 30 --fixed-dt 0.02 --seed 1");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.empty());
  // The parentheses around the vector keep the commas of its braced list from splitting the
  // macro's arguments.
  EXPECT_EQ(FlowLines(r.out), (std::vector<std::string>{"game state Loading", "level 1 loaded", "game state Loaded"}));
}

// The first run shows the flag taking effect in the default scene; the second gives it to a scene
// that has no level number, which must end with status 1 and a single line.
TEST(GameRun, ALevelFlagStartsAtThatLevelAndNeedsASceneWithALevelNumber) {
  GameOutput r = RunGame("--headless --frames 30 --fixed-dt 0.02 --seed 1 --level 2 --quality low");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.empty()) << r.err[0];
  EXPECT_EQ(FlowLines(r.out), (std::vector<std::string>{"game state Loading", "level 2 loaded", "game state Loaded"}));
  GameOutput none = RunGame("--headless --frames 5 --scene SuckTest --level 3");
  EXPECT_EQ(none.status, 1);
  ASSERT_EQ(none.err.size(), 1u);
  EXPECT_EQ(none.err[0], "--level: scene SuckTest has no level number (Assets/Flow/LevelNumber)");
}

TEST(GameRun, ABrokenSceneExitsNonZeroWithOneLineNamingTheFileAndPlace) {
  GameOutput r = RunGame("--headless --frames 5 --scene Broken --resources '" + kData + "/resources'");
  EXPECT_NE(r.status, 0);
  // Stops the test unless there is exactly one line, which also makes the read of err[0] below
  // valid.
  ASSERT_EQ(r.err.size(), 1u);
  EXPECT_EQ(
      r.err[0],
      "resources/Scenes/Broken.scene.json: /objects/0/components/0/levelBundleName: expected a string, got an integer");
}

// Status 2 stands for a command line that is wrong in itself; a scene or file that turns out
// unusable ends with 1 in the other tests here.
TEST(GameRun, ABadCommandLineExitsWithStatus2AndNamesTheFlag) {
  struct Case {
    const char* args;
    // Looked for anywhere in the single error line, so the text around it may change without
    // breaking the case.
    const char* message;
  } cases[] = {
      {"--bogus", "unknown option '--bogus'"},
      {"--frames ten", "--frames expects a whole number"},
      {"--fixed-dt 0", "--fixed-dt expects seconds"},
      {"--seed -1", "--seed expects a whole number"},
      {"--log-level loud", "--log-level expects info or error"},
      {"--scene", "--scene needs a value"},
      {"--autoplay --input x", "cannot be combined"},
      {"--quality ultra", "--quality expects low, medium, high or auto"},
      {"--level 0", "--level expects a level number from 1"},
      {"--replay r.replay --seed 3", "--replay and --seed cannot be combined: the replay says how its play runs"},
      {"--replay r.replay --autoplay", "--replay and --autoplay cannot be combined"},
      {"--force-replay", "--force-replay needs --replay"},
      {"--input ''", "--input needs a file name, got ''"},
      {"--replay ''", "--replay needs a file name, got ''"},
      {"--record '' --headless", "--record needs a file name, got ''"},
      {"--continue --level 2", "--continue and --level cannot be combined"},
      {"--continue --autoplay", "--continue and --autoplay cannot be combined"},
      {"--new-game --level 2", "--new-game and --level cannot be combined"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    GameOutput r = RunGame(c.args);
    EXPECT_EQ(r.status, 2);
    ASSERT_EQ(r.err.size(), 1u);
    EXPECT_NE(r.err[0].find(c.message), std::string::npos) << r.err[0];
  }
}

// The installed game's launcher goes on at the level reached and keeps the level as it changes; the
// game without --continue starts where it is told and leaves the file alone; --new-game starts over.
TEST(GameRun, ContinueStartsAtTheLevelReachedAndKeepsItAsItChanges) {
  TestSupport::TempFolder state;
  // The game started by RunGame has to see this variable, so it is set before the first run; the 1
  // replaces a value already in the environment.
  ASSERT_EQ(setenv("XDG_STATE_HOME", state.Path().c_str(), 1), 0);
  const std::string kept = "dustopolis/level";
  const std::string run = "--headless --frames 30 --fixed-dt 0.02 --seed 1 --continue";
  struct Case {
    const char* before;  // null: no file
    const char* loaded;
    const char* error;  // null: none
    // The whole content of the kept file after the run, newline included.
    const char* after;
  } cases[] = {
      {nullptr, "level 1 loaded", nullptr, "1\n"},
      {"3\n", "level 3 loaded", nullptr, "3\n"},
      {"three\n", "level 1 loaded", "/dustopolis/level: not a level number; starting at level 1", "1\n"},
      {"0", "level 1 loaded", "not a level number", "1\n"},
      {"1234567\n", "level 1 loaded", "not a level number", "1\n"},
  };
  // A kept text that is not accepted does not fail the run: the status is still 0, one line
  // reports it, level 1 is loaded and the file is rewritten. "0" and "1234567" are digits only,
  // yet they are turned down just like "three".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before ? c.before : "no file");
    // Each case starts without the file the previous run wrote; removing a file that does not
    // exist is no error.
    std::filesystem::remove(state.File(kept));
    if (c.before) state.Write(kept, c.before);
    GameOutput r = RunGame(run);
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> flow = FlowLines(r.out);
    // flow[0] is the "game state Loading" line and flow[1] names the level, so two lines are
    // needed before indexing.
    ASSERT_GE(flow.size(), 2u);
    EXPECT_EQ(flow[1], c.loaded);
    if (c.error) {
      ASSERT_EQ(r.err.size(), 1u);
      EXPECT_NE(r.err[0].find(c.error), std::string::npos) << r.err[0];
    } else {
      EXPECT_TRUE(r.err.empty()) << r.err[0];
    }
    EXPECT_EQ(state.Read(kept), c.after);
  }

  // Won level 1, then lost level 2: level 2 is where to go on.
  std::filesystem::remove(state.File(kept));
  GameOutput play =
      RunGame("--headless --seed 7 --scene DevKeys --continue --input '" + kData + "/win_then_lose.input.txt'");
  EXPECT_EQ(play.status, 0);
  EXPECT_EQ(state.Read(kept), "2\n");

  // Level 3 differs from the level 1 that the next run loads, so the file would show it if that
  // run wrote its own level.
  state.Write(kept, "3\n");
  GameOutput told = RunGame("--headless --frames 30 --fixed-dt 0.02 --seed 1");
  // With too few lines at(1) throws, which fails the test instead of reading past the end.
  EXPECT_EQ(FlowLines(told.out).at(1), "level 1 loaded");
  EXPECT_EQ(state.Read(kept), "3\n");

  // New game forgets the level kept and keeps level 1 from the first frame.
  GameOutput over = RunGame("--headless --frames 30 --fixed-dt 0.02 --seed 1 --new-game");
  EXPECT_EQ(FlowLines(over.out).at(1), "level 1 loaded");
  // The file still held 3 from the run before, so the 1 can only come from this run.
  EXPECT_EQ(state.Read(kept), "1\n");
  // Keeps the games started by later tests in this process from inheriting the folder.
  unsetenv("XDG_STATE_HOME");
}

// A file the command line names that cannot serve is refused before the first frame, naming it; an
// endless stream is cut off within bounds.
TEST(GameRun, FilesNamedOnTheCommandLineThatCannotServeAreRefusedBeforePlay) {
  const std::string dir = ::testing::TempDir() + "dustopolis_cannot_serve";
  // A FIFO left by an interrupted run would make mkfifo fail, because it does not replace an
  // existing path.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
  const struct {
    std::string args, message;
  } cases[] = {
      {"--input '" + dir + "'", dir + ": a folder, not a file"},
      {"--input /dev/zero", "/dev/zero: longer than 64 MB"},
      {"--replay '" + dir + "'", dir + ": a folder, not a file"},
      {"--record '" + dir + "'", "--record: " + dir + ": a folder; not replaced"},
      {"--record '" + dir + "/fifo'", "--record: " + dir + "/fifo: not a regular file (a device, FIFO or socket)"},
      {"--record '" + dir + "/missing/x.replay'", "--record: " + dir + "/missing/x.replay: cannot open the folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // The frame limit ends the run even if the file were accepted. The --replay case goes without
    // it, as a replay says itself how its play runs.
    GameOutput r = RunGame("--headless " + c.args + (c.args.rfind("--replay", 0) == 0 ? "" : " --frames 600"));
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(r.err.size(), 1u);
    // The message must open the line, so it may go on after the expected text but nothing may come
    // before it.
    EXPECT_EQ(r.err[0].rfind(c.message, 0), 0u) << r.err[0];
    for (const auto& line : r.out) EXPECT_NE(line.rfind("scene ", 0), 0u) << "refused before the scene loads";
  }
  // The refused --record must leave the FIFO in place, neither deleted nor replaced by a regular
  // file.
  EXPECT_TRUE(std::filesystem::is_fifo(dir + "/fifo"));
  std::filesystem::remove_all(dir);
}

// Bug reports quote this line: the version is the one the top CMakeLists.txt gives, the build a commit.
TEST(GameRun, VersionPrintsTheReleaseAndTheBuildAndQuits) {
  GameOutput r = RunGame("--version --headless");
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.out.size(), 1u);
  const std::string head = "dustopolis " DUSTOPOLIS_VERSION " (build ";
  EXPECT_EQ(r.out[0].rfind(head, 0), 0u) << r.out[0];
  // An empty build id would give exactly head plus the closing bracket, head.size() + 1
  // characters, so a longer line has at least one character between them.
  EXPECT_GT(r.out[0].size(), head.size() + 1) << "a build id";
  EXPECT_EQ(r.out[0].back(), ')');
}

}  // namespace
