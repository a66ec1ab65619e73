/*
 * Turns the command line into an Options value and holds the help text that describes it. Parsing
 * goes in two passes: a loop over the arguments fills the fields one flag at a time, then checks
 * on the finished fields refuse flags that contradict or need each other. Because those checks
 * wait for the loop to end, the order of the flags does not matter to them. The first problem
 * found ends the parse with a message, and fields set up to then keep their values. The second
 * pass knows a flag was given by its field having left its default, so the caller should pass a
 * fresh Options.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace App {

namespace {

// Succeeds only if the whole text is one number that fits T. "12" passes; "12x" stops early, so
// ptr is not end; an empty text or one too large for T sets ec. from_chars takes no leading space
// or plus sign, and a minus sign only when T is signed. On an ec error out keeps its old value,
// but for "12x" it is already 12.
template <class T>
bool ParseInteger(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Returns false so that a caller can set the message and leave in one statement.
bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// stof throws on text that is no number or is out of float's range, and the catch turns both into
// false. out may already be changed when the answer is false.
bool ParseSeconds(const std::string& text, float& out) {
  try {
    size_t used = 0;
    out = std::stof(text, &used);
    // stof stops at the first character it cannot use, so "0.5s" gives used 3 against a size of 4
    // and is refused. It also reads "nan" and "inf", which isfinite turns away.
    return used == text.size() && std::isfinite(out) && out > 0.0f && out <= 1.0f;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// The defaults quoted here, such as 1280x720, 2 levels and the scene Game, are set in Options, and
// the ranges are checked in ParseOptions. A change in either place has to be repeated in this
// text.
std::string Usage() {
  return R"(usage: dustopolis [options]
  --headless          run without a window (null renderer and audio)
  --frames N          stop after N frames (headless default: the scripted input's last frame + 120,
                      or 600 frames without --input)
  --fixed-dt S        seconds per frame, 0 < S <= 1 (headless default 1/60)
  --seed N            seed of the shared random generator (default: from the clock; logged)
  --scene NAME        scene to load from resources/Scenes (default Game)
  --input FILE        scripted input: one event per line keyed by frame number
  --autoplay          a bot plays: taps to start, drags toward what the vacuum can take (not with --input);
                      headless, it quits after --levels won levels or 20 minutes of game time
  --levels N          with --autoplay: won levels before the bot quits (default 2; 0: play on)
  --record FILE       write a replay of this run: its start, every input event and a state hash
                      every 60 frames (windowed runs record at --fixed-dt, default 1/60 s)
  --replay FILE       play a replay back (no live input) and compare its state hashes: exit 0 when
                      every hash matches, 1 at the first that does not (naming the frame and object)
  --force-replay      with --replay: play it even if another build, format version or resources
                      recorded it
  --heavy N           heavy mode (headless): every N frames save the scene with the snapshot writer,
                      build it again in a fresh world and play on there; exit 1 at the first round trip
                      that changes the state hash, naming what differs (--frames, default 600);
                      with --input, that input plays through the reloads
  --heavy-twin        with --heavy: also play a twin that is never reloaded and exit 1 at the first
                      frame where the reloaded play differs from it, naming what differs
  --scene-file FILE   with --heavy: play this scene file instead of --scene
  --resources DIR     resources folder (default: "resources" beside the executable, else the source tree's)
  --screenshot PATH   save a picture of the last frame (needs the renderer)
  --window WxH        window size in pixels (default 1280x720; e.g. 720x1280 for a phone's shape)
  --quality Q         low, medium, high or auto (default): auto starts high and steps down until frames
                      fit 1/60 s, and back up when there is room; screenshots under auto use high
  --level N           start at level N (from 1; development)
  --continue          start at the level reached last time and keep the level as it changes (in the XDG
                      state folder, as ./play does; the installed game's menu entry uses it); New game
                      starts over
  --new-game          as --continue, but start over at level 1
  --log-level LEVEL   info (default) or error
  --frame-times       at the end, print the mean time per frame of the game's logic (and, windowed, of
                      drawing and of the whole frame)
  --editor [FILE]     the level editor on FILE (a level or scene file; default: --scene's scene, else
                      level 1); with --headless and --input a script drives it
  --version           print the version and the build id
  --help              show this text
)";
}

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    // A reference bound before value() moves i on, so messages still name the option and not its
    // value.
    const std::string& flag = args[i];
    // Takes the next argument as the flag's value and steps i past it, so the loop does not read
    // it as a flag. One that begins with "--" is left alone: "--frames --headless" fails with
    // "--frames needs a value". A single dash gets through, so "-5" is left to the number parser
    // to judge.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return Fail(error, flag + " needs a value");
      out = args[++i];
      return true;
    };
    // An empty file name would read as no file at all (the player's own input, no recording).
    auto file = [&](std::string& out) {
      if (!value(out)) return false;
      return out.empty() ? Fail(error, flag + " needs a file name, got ''") : true;
    };
    std::string v;
    if (flag == "--headless") o.headless = true;
    else if (flag == "--editor") o.editor = true;
    else if (flag == "--autoplay") o.autoplay = true;
    else if (flag == "--frame-times") o.frameTimes = true;
    else if (flag == "--continue") o.continueGame = true;
    else if (flag == "--new-game") o.continueGame = o.newGame = true;
    else if (flag == "--help" || flag == "-h") o.help = true;
    else if (flag == "--version") o.version = true;
    else if (flag == "--frames") {
      // Parsed into a local because the field is optional: it must stay unset unless a number was
      // really given, and 0 counts as given.
      uint64_t n = 0;
      if (!value(v)) return false;
      if (!ParseInteger(v, n)) return Fail(error, "--frames expects a whole number of frames, got '" + v + "'");
      o.frames = n;
    } else if (flag == "--fixed-dt") {
      if (!value(v)) return false;
      if (!ParseSeconds(v, o.fixedDt))
        return Fail(error, "--fixed-dt expects seconds above 0 and at most 1, got '" + v + "'");
    } else if (flag == "--seed") {
      uint32_t n = 0;
      if (!value(v)) return false;
      if (!ParseInteger(v, n))
        return Fail(error, "--seed expects a whole number from 0 to 4294967295, got '" + v + "'");
      o.seed = n;
    } else if (flag == "--levels") {
      if (!value(v)) return false;
      // levels is signed, so "-1" parses and needs the test below zero. 0 is allowed and means no
      // limit on won levels.
      if (!ParseInteger(v, o.levels) || o.levels < 0)
        return Fail(error, "--levels expects a whole number from 0, got '" + v + "'");
    } else if (flag == "--record") {
      if (!file(o.recordFile)) return false;
    } else if (flag == "--replay") {
      if (!file(o.replayFile)) return false;
    } else if (flag == "--force-replay") {
      o.forceReplay = true;
    } else if (flag == "--heavy") {
      if (!value(v)) return false;
      // 0 is refused here, which lets the later checks read heavy == 0 as "--heavy was not given".
      if (!ParseInteger(v, o.heavy) || o.heavy == 0)
        return Fail(error, "--heavy expects a number of frames from 1, got '" + v + "'");
    } else if (flag == "--heavy-twin") {
      o.heavyTwin = true;
    } else if (flag == "--scene-file") {
      if (!value(o.sceneFile)) return false;
    } else if (flag == "--scene") {
      if (!value(o.scene)) return false;
      // Recorded separately because the name alone cannot tell "--scene Game" from the default.
      o.sceneGiven = true;
    } else if (flag == "--input") {
      if (!file(o.inputFile)) return false;
    } else if (flag == "--resources") {
      if (!value(o.resourcesDir)) return false;
    } else if (flag == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (flag == "--window") {
      if (!value(v)) return false;
      // For "720x1280" x is 3, so the parts are "720" and "1280". A second x, as in "100x200x300",
      // leaves "200x300" for the height, which ParseInteger refuses.
      const size_t x = v.find('x');
      if (x == std::string::npos || !ParseInteger(v.substr(0, x), o.windowWidth) ||
          !ParseInteger(v.substr(x + 1), o.windowHeight) || o.windowWidth < 64 || o.windowHeight < 64 ||
          o.windowWidth > 8192 || o.windowHeight > 8192)
        return Fail(error, "--window expects WIDTHxHEIGHT in pixels (64 to 8192), got '" + v + "'");
    } else if (flag == "--quality") {
      if (!value(v)) return false;
      // auto is the unset state, so it also undoes an earlier --quality: of several, the last one
      // counts.
      if (v == "auto") o.quality.reset();
      else if (auto q = Platform::ParseQuality(v)) o.quality = *q;
      else return Fail(error, "--quality expects low, medium, high or auto, got '" + v + "'");
    } else if (flag == "--level") {
      if (!value(v)) return false;
      // Level 0 is refused because the field's 0 stands for no --level at all, and the checks
      // below depend on that.
      if (!ParseInteger(v, o.level) || o.level < 1 || o.level > 100000)
        return Fail(error, "--level expects a level number from 1, got '" + v + "'");
    } else if (flag == "--log-level") {
      if (!value(v)) return false;
      if (v == "info") o.logLevel = Platform::LogLevel::Info;
      else if (v == "error") o.logLevel = Platform::LogLevel::Error;
      else return Fail(error, "--log-level expects info or error, got '" + v + "'");
    } else if (flag.rfind("--", 0) != 0 && o.editor && o.editorFile.empty()) {
      // An argument without "--" is the editor's file, but only once --editor has been seen and
      // only the first time. "--editor --headless a.json" works, while "a.json --editor" or a
      // second file name ends as an unknown option.
      o.editorFile = flag;
    } else {
      return Fail(error, "unknown option '" + flag + "'");
    }
  }
  if (o.autoplay && !o.inputFile.empty()) return Fail(error, "--autoplay and --input cannot be combined");
  // The chain picks the first clashing flag, so one message names one flag even when several
  // clash. seed and frames are tested for being set, not for their value, so "--seed 0" clashes as
  // well.
  if (!o.replayFile.empty()) {
    // The replay's header says how its play starts, and its events are the only input.
    const char* clash = o.autoplay              ? "--autoplay"
                        : !o.inputFile.empty()  ? "--input"
                        : o.seed                ? "--seed"
                        : o.fixedDt > 0.0f      ? "--fixed-dt"
                        : o.level > 0           ? "--level"
                        : o.frames              ? "--frames"
                        : !o.recordFile.empty() ? "--record"
                                                : nullptr;
    // The scene is compared by name, so "--scene Game" beside --replay is no clash.
    if (!clash && o.scene != "Game") clash = "--scene";
    if (clash)
      return Fail(error,
                  std::string("--replay and ") + clash + " cannot be combined: the replay says how its play runs");
  }
  // --new-game sets continueGame too, so this block covers both flags, and the message uses
  // newGame to name the one to blame.
  if (o.continueGame) {
    // The launcher's choice of level is for a person's play, which these decide otherwise.
    const char* clash = o.level > 0             ? "--level"
                        : !o.replayFile.empty() ? "--replay"
                        : o.autoplay            ? "--autoplay"
                        : o.heavy > 0           ? "--heavy"
                                                : nullptr;
    if (clash)
      return Fail(error,
                  std::string(o.newGame ? "--new-game" : "--continue") + " and " + clash + " cannot be combined");
  }
  // The next three flags only modify another one and are refused when it is absent.
  if (o.forceReplay && o.replayFile.empty()) return Fail(error, "--force-replay needs --replay");
  if (!o.sceneFile.empty() && o.heavy == 0) return Fail(error, "--scene-file needs --heavy");
  if (o.heavyTwin && o.heavy == 0) return Fail(error, "--heavy-twin needs --heavy");
  // --input is not in this list because heavy mode plays it through the reloads. --continue with
  // --heavy has already been refused above.
  if (o.heavy > 0) {
    const char* clash = !o.replayFile.empty()   ? "--replay"
                        : !o.recordFile.empty() ? "--record"
                        : o.autoplay            ? "--autoplay"
                                                : nullptr;
    if (clash) return Fail(error, std::string("--heavy and ") + clash + " cannot be combined");
    // Heavy mode runs without a window whether or not --headless was given. Setting it here, after
    // the loop, makes the order of the two flags irrelevant.
    o.headless = true;
  }
  return true;
}

}  // namespace App
