#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/RenderQuality.h"

namespace App {

/// The command line of the game.
struct Options {
  bool headless = false;
  std::optional<uint64_t> frames;  // frame limit; unset: see DefaultFrameLimit
  float fixedDt = 0.0f;            // seconds per frame; 0: 1/60 headless, wall clock windowed
  std::optional<uint32_t> seed;    // unset: from the clock
  std::string scene = "Game";
  std::string inputFile;     // scripted input
  std::string resourcesDir;  // empty: beside the executable, else the source tree's
  std::string screenshot;
  int windowWidth = 1280, windowHeight = 720;  // --window WxH
  std::optional<Platform::Quality> quality;    // --quality; unset: auto
  int level = 0;  // --level N: the level to start at, from 1; 0: the level number's own start
  Platform::LogLevel logLevel = Platform::LogLevel::Info;
  bool editor = false;
  std::string editorFile;   // --editor FILE: the level or scene file to edit
  bool sceneGiven = false;  // --scene was on the command line
  bool autoplay = false;
  bool frameTimes = false;    // --frame-times: print the mean frame times at the end
  bool continueGame = false;  // --continue: start at the level reached last time and keep it (the launcher)
  bool newGame = false;       // --new-game: as --continue, but starting over at level 1
  int levels = 2;             // --autoplay: quit after this many won levels; 0: play on
  std::string recordFile;     // --record: write a replay of this run
  std::string replayFile;     // --replay: play a replay back and check its state hashes
  bool forceReplay = false;   // --force-replay: play a replay of another build, format or resources
  uint64_t heavy = 0;         // --heavy N: save and reload the scene every N frames (heavy mode)
  bool heavyTwin = false;     // --heavy-twin: also compare with a play that is never reloaded
  std::string sceneFile;      // --scene-file: a scene file anywhere, instead of --scene
  bool help = false;
  bool version = false;  // --version: print the version and build, then quit
};

/// Parses argv; on a bad command line returns false with a message naming the flag.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
/// The text of --help.
std::string Usage();

}  // namespace App
