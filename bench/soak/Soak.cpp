// A long play: the autoplay bot plays every shipped level in a loop (after the last level the first comes
// again) for a given time (longer where three whole rounds need it), headless or drawing offscreen. After every level,
// once the next one is built, it samples resident memory and the live counts of the world (scene objects, handles of
// objects, components and assets, assets), and memory every 600 frames besides. It fails when memory after the first
// round of levels (the warm-up) grows by more than 2 MB (the lowest samples of the last rounds against those of the
// first rounds after it), or when a build of a level gives other counts than its build in round 2.
//
//   soak [--minutes M] [--render [--draw-every N]] [--seed N]     (scripts/soak runs it headless and drawing)
//
// Drawing draws one frame in N (default 100, every 1.7 s of game time): software GL takes some 35 ms a
// picture of a district, and judging takes three rounds of the shipped levels, some 150,000 frames; the
// GPU objects of every level are made and kept all the same.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/Setup.h"
#include "game/flow/GameStateController.h"
#include "game/flow/Level.h"
#include "game/flow/LevelBundle.h"
#include "game/flow/ReactiveValue.h"
#include "platform/app/Window.h"
#include "platform/render/RenderSystem.h"
#include "platform/resources/Resources.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr uint64_t kFramesPerLevelLimit = 20ull * 60 * 60;  // 20 minutes of game time
constexpr double kGrowthLimitMb = 2.0;

/// Resident memory once the allocator has given its free pages back, so that what is kept for reuse
/// does not pass for growth.
double ResidentMb() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// Bytes the allocator has handed out and not had back, in MB (RSS also holds what it keeps for reuse).
double HeapMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

struct Counts {
  size_t objects = 0, handles = 0, assets = 0;
  bool operator==(const Counts&) const = default;
};

struct Options {
  double minutes = 5.0;
  bool render = false;
  int drawEvery = 100;
  uint32_t seed = 1;
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--render") o.render = true;
    else if (a == "--minutes" && i + 1 < argc) o.minutes = std::atof(argv[++i]);
    else if (a == "--draw-every" && i + 1 < argc) o.drawEvery = std::max(1, std::atoi(argv[++i]));
    else if (a == "--seed" && i + 1 < argc) o.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    else return false;
  }
  return o.minutes > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: soak [--minutes M] [--render [--draw-every N]] [--seed N]\n");
    return 2;
  }
  Platform::World world;
  world.MakeCurrent();
  world.GetLog().SetLevel(Platform::LogLevel::Error);
  App::SetUpWorld(world, DUSTOPOLIS_RESOURCES_DIR);

  Platform::Window window;
  auto* render = world.Get<Platform::RenderSystem>();
  if (options.render) {
    Platform::WindowOptions w;
    w.hidden = true;
    w.width = 320;
    w.height = 180;
    std::string error;
    if (!window.Open(w, error) || !render->AttachGpu(error)) {
      std::fprintf(stderr, "soak: cannot draw (%s)\n", error.c_str());
      return 3;
    }
    render->SetScreenSize(320, 180);
    // Software GL is slow: a small picture, no multisampling and a small shadow map keep levels passing.
    render->Settings().msaaSamples = 1;
    render->Settings().shadowMapSize = 512;
  }

  App::AutoplayBot::Settings bot;
  bot.levelLimit = 0;
  bot.report = [](const std::string&) {};
  App::AutoplayBot player(world, bot);
  world.GetInput().SetBackend(&player);
  if (!App::LoadGame(world, "Game", options.seed, 0)) return 1;
  auto& res = *world.Get<Platform::Resources>();
  auto* state = res.Load<Game::GameStateController>("Assets/Flow/GameStateController");
  auto* levelNumber = res.Load<Game::IntValue>("Assets/Flow/LevelNumber");
  auto* bundle = res.Load<Game::LevelBundle>("LevelBundles/Default");
  if (!state || !levelNumber || !bundle || bundle->Levels.empty()) return 1;
  const int levels = static_cast<int>(bundle->Levels.size());

  if (options.render)
    std::printf("soak: drawing one frame in %d offscreen at 320x180, %.1f minutes, %d shipped levels, seed %u\n",
                options.drawEvery, options.minutes, levels, options.seed);
  else std::printf("soak: headless, %.1f minutes, %d shipped levels, seed %u\n", options.minutes, levels, options.seed);
  const auto start = std::chrono::steady_clock::now();
  auto elapsedMinutes = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60.0;
  };

  // Memory is sampled every kSampleFrames and at every level build; each round's lowest sample is what
  // it holds for good (what a frame holds for a while, such as the drawing of one picture, comes and goes).
  // The first round builds every level once, as assets load, pools and the allocator settle: the warm-up.
  // Round 2 gives the baseline and, for each level, the live counts every later build must give again.
  constexpr uint64_t kSampleFrames = 600;
  struct Round {
    double low = 1e300, high = 0, heapLow = 1e300;
  };
  std::vector<Round> rounds(1);
  std::map<int, Counts> secondRound;
  int won = 0, played = 0, countFaults = 0;
  bool sampledStart = false;
  uint64_t framesInLevel = 0;
  auto sample = [&] {
    const double rss = ResidentMb();
    rounds.back().low = std::min(rounds.back().low, rss);
    rounds.back().high = std::max(rounds.back().high, rss);
    rounds.back().heapLow = std::min(rounds.back().heapLow, HeapMb());
    return rss;
  };
  auto lastState = state->GameState();
  // Judging takes three whole rounds: a run whose minutes end sooner (a slow or busy machine) goes on until
  // they are done, up to four times its minutes.
  constexpr size_t kRoundsToJudge = 3;
  const auto goOn = [&] {
    const double m = elapsedMinutes();
    return m < options.minutes || (rounds.size() - 1 < kRoundsToJudge && m < 4 * options.minutes);
  };
  bool extended = false;
  while (goOn()) {
    if (!extended && elapsedMinutes() >= options.minutes) {
      extended = true;
      std::printf("soak: %.1f minutes are up before three whole rounds: going on until they are done\n",
                  options.minutes);
    }
    const bool draw = options.render && world.FrameNumber() % static_cast<uint64_t>(options.drawEvery) == 0;
    if (options.render) render->SetDrawing(draw);
    world.Frame(kDt);
    if (draw) window.Swap();
    ++framesInLevel;
    if (world.FrameNumber() % kSampleFrames == 0) sample();
    const auto now = state->GameState();
    if (now == lastState) {
      if (framesInLevel > kFramesPerLevelLimit) {
        std::printf("soak: FAILED: level %d not won in 20 minutes of game time\n", levelNumber->Value() + 1);
        return 1;
      }
      continue;
    }
    lastState = now;
    const auto* ended = world.FindObjectOfType<Game::Level>();
    if (now == Game::GameStates::Ended && ended && ended->IsSuccess()) {
      ++won;
      // The last shipped level was won: the next load builds the first one again.
      if (levelNumber->Value() >= levels - 1) levelNumber->SetValue(-1);
    }
    if (now != Game::GameStates::Loaded || (won == played && sampledStart)) continue;
    sampledStart = true;
    played = won;
    framesInLevel = 0;
    const int level = levelNumber->Value() + 1;
    const int round = played / levels + 1;
    if (level == 1 && played > 0) {
      const Round& done = rounds.back();
      if (rounds.size() >= 3)
        std::printf("round %zu: every level built with its round-2 figures; rss %.1f to %.1f MB, heap from %.1f MB\n",
                    rounds.size(), done.low, done.high, done.heapLow);
      rounds.emplace_back();
    }
    const Counts c{world.ObjectCount(), world.Handles().LiveCount(), world.AssetCount()};
    const double rss = sample();
    bool same = true;
    if (round >= 2) {
      const auto [reference, inserted] = secondRound.emplace(level, c);
      same = inserted || reference->second == c;
    }
    if (!same) ++countFaults;
    if (round <= 2 || !same)
      std::printf(
          "%4d levels won (round %d), level %d built: rss %.1f MB, heap %.1f MB, objects %zu, handles %zu, assets "
          "%zu%s\n",
          played, round, level, rss, HeapMb(), c.objects, c.handles, c.assets,
          same ? "" : "  <- not the figures of its build in round 2");
    std::fflush(stdout);
  }
  if (options.render) render->DetachGpu();
  world.GetInput().SetBackend(nullptr);

  std::printf("soak: %d levels in %.1f minutes (%llu frames)", played, elapsedMinutes(),
              static_cast<unsigned long long>(world.FrameNumber()));
  // Rounds 1 (warm-up) and 2 are done, and at least one more; the one running now is not counted. The
  // growth compares the lowest sample of the first rounds after the warm-up with that of as many rounds
  // at the end (a quarter of them, at least one): memory a leak keeps raises every sample, while what
  // drawing holds for a moment only raises some.
  const size_t complete = rounds.size() - 1;
  if (complete < kRoundsToJudge) {
    std::printf("; FAILED: fewer than three rounds of %d levels, too short to judge (give it more minutes)\n", levels);
    return 1;
  }
  const size_t w = std::max<size_t>(1, (complete - 1) / 4);
  auto lowest = [&](size_t from, size_t to) {
    double low = 1e300;
    for (size_t r = from; r < to; ++r) low = std::min(low, rounds[r].low);
    return low;
  };
  double high = 0.0;
  for (size_t r = 1; r < complete; ++r) high = std::max(high, rounds[r].high);
  const double baseline = lowest(1, 1 + w), end = lowest(complete - w, complete);
  const double growth = end - baseline;
  std::printf(
      "; rss after warm-up %.1f MB (lowest of rounds 2-%zu), at the end %.1f MB (lowest of rounds %zu-%zu), "
      "growth %+.2f MB (limit %.0f MB), highest %.1f MB",
      baseline, 1 + w, end, complete - w + 1, complete, growth, kGrowthLimitMb, high);
  const bool ok = growth <= kGrowthLimitMb && countFaults == 0;
  if (countFaults) std::printf("; FAILED: %d level build(s) with other live counts than in round 2", countFaults);
  else if (!ok) std::printf("; FAILED: memory grew");
  else std::printf("; live counts the same at every build of a level");
  std::printf("\n");
  return ok ? 0 : 1;
}
