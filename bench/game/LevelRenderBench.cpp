// Frames of a shipped level in play, drawn offscreen at every quality step and under the automatic
// choice, in one run. Prints per step the CPU time of the render phase (culling, batching, GL calls),
// the whole frame (game, render, swap: what software GL spends rasterising shows here), draw calls and
// triangles.
//   bench_level_render [--level N] [--frames N] [--window WxH] [--seed N] [--auto-seconds S]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/Modules.h"
#include "game/flow/GameStateController.h"
#include "game/flow/ReactiveValue.h"
#include "platform/app/Window.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/serialize/Serialization.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

struct Sample {
  float frameMs = 0, submitMs = 0, cullMs = 0;
  int drawCalls = 0, triangles = 0;
};

// Takes a copy, so sorting leaves the caller's samples alone. An empty list gives 0, and an even
// count gives the upper middle value: index 60 of 120.
float Median(std::vector<float> v) {
  if (v.empty()) return 0.0f;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Summary {
  float frameMs, submitMs, cullMs;
  int drawCalls, triangles;
};

// Each time is a median of its own, so the three may come from different frames and need not add
// up. Draw calls and triangles are the highest seen in any sample, not medians.
Summary Summarise(const std::vector<Sample>& samples) {
  std::vector<float> frame, submit, cull;
  int calls = 0, tris = 0;
  for (const Sample& s : samples) {
    frame.push_back(s.frameMs);
    submit.push_back(s.submitMs);
    cull.push_back(s.cullMs);
    calls = std::max(calls, s.drawCalls);
    tris = std::max(tris, s.triangles);
  }
  return {Median(frame), Median(submit), Median(cull), calls, tris};
}

}  // namespace

int main(int argc, char** argv) {
  int level = 1, frames = 120, width = 1280, height = 720;
  uint32_t seed = 1;
  float autoSeconds = 20.0f;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the following argument and moves i past it. With none left it returns an empty string,
    // which the number parsers read as 0: a bare --level then becomes 1 and a bare --frames
    // becomes 10 through the lower bounds.
    auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--level") level = std::max(1, std::atoi(next().c_str()));
    else if (a == "--frames") frames = std::max(10, std::atoi(next().c_str()));
    else if (a == "--seed") seed = static_cast<uint32_t>(std::strtoul(next().c_str(), nullptr, 10));
    else if (a == "--auto-seconds") autoSeconds = static_cast<float>(std::atof(next().c_str()));
    else if (a == "--window") {
      const std::string v = next();
      // Both sizes are reset because sscanf may have written the first before failing on the
      // second: "800" alone would otherwise leave 800x720.
      if (std::sscanf(v.c_str(), "%dx%d", &width, &height) != 2) width = 1280, height = 720;
    } else {
      std::fprintf(stderr, "bench_level_render: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  // Set before the window opens, and only when the environment has not chosen a driver already.
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);

  Platform::World world;
  world.MakeCurrent();
  world.GetLog().SetLevel(Platform::LogLevel::Error);
  App::RegisterModules(world, Platform::InstallSerialization(world, DUSTOPOLIS_RESOURCES_DIR));
  world.GetRandom().Seed(seed);
  App::AutoplayBot::Settings botSettings;
  botSettings.levelLimit = 0;
  botSettings.report = [](const std::string&) {};
  botSettings.pressPoint = {static_cast<float>(width) / 2, static_cast<float>(height) / 2};
  App::AutoplayBot bot(world, botSettings);
  world.GetInput().SetBackend(&bot);
  if (!Platform::LoadScene(world, "Game")) return 1;
  // The stored level number counts from zero, so --level 1 writes 0.
  if (auto* n = dynamic_cast<Game::IntValue*>(world.FindAsset("Assets/Flow/LevelNumber"))) n->SetValue(level - 1);

  Platform::Window window;
  Platform::WindowOptions wo;
  wo.hidden = true;
  // With vsync on, the swap would wait for the display and hide the real frame time.
  wo.vsync = false;
  wo.width = width;
  wo.height = height;
  std::string error;
  auto* rs = world.Get<Platform::RenderSystem>();
  // The order matters: the GPU side needs the context that opening the window creates, and a
  // failed Open skips AttachGpu. Either failure leaves its message in error.
  if (!window.Open(wo, error) || !rs->AttachGpu(error)) {
    std::fprintf(stderr, "bench_level_render: %s\n", error.c_str());
    return 1;
  }
  int w = 0, h = 0;
  // The drawable may differ from the size asked for, so the renderer is given the real one.
  window.GetDrawableSize(w, h);
  rs->SetScreenSize(w, h);

  // Into play: the bot taps and walks for a few seconds, so the frames are of a level being played.
  auto* state = dynamic_cast<Game::GameStateController*>(world.FindAsset("Assets/Flow/GameStateController"));
  // Waits at most 3000 frames, 50 simulated seconds, for play to start, and then goes on either
  // way.
  for (int i = 0; i < 3000 && (!state || state->GameState() != Game::GameStates::Started); ++i) world.Frame(kDt);
  for (int i = 0; i < 240; ++i) world.Frame(kDt);

  // Runs and times one frame, from the game's update to the end of the swap. A null out still does
  // all the work but records nothing, which is how the warm-up frames use it.
  auto frame = [&](Sample* out) {
    const auto t0 = Clock::now();
    world.Frame(kDt);
    window.Swap();
    if (!out) return;
    const Platform::RenderStats& s = rs->Stats();
    *out = {std::chrono::duration<float, std::milli>(Clock::now() - t0).count(), s.submitMilliseconds,
            s.cullMilliseconds, s.drawCalls, s.triangles};
  };

  std::printf("bench_level_render: level %d of the Game scene in play (bot), %dx%d offscreen, %d frames per step\n",
              level, w, h, frames);
  std::printf("  %-7s %5s %6s %5s %6s | %9s %9s %9s %6s | %6s %9s\n", "quality", "msaa", "shadow", "taps", "scale",
              "cull ms", "submit ms", "frame ms", "fps", "calls", "triangles");
  // The steps run one after another in the same world, so each is measured at a later moment of
  // play than the one before.
  for (Platform::Quality q : {Platform::Quality::High, Platform::Quality::Medium, Platform::Quality::Low}) {
    rs->SetQuality(q);
    for (int i = 0; i < 10; ++i) frame(nullptr);  // shader variants and targets are made on first use
    // At least 10 entries, given the bound on --frames, so the summary always has samples here.
    std::vector<Sample> samples(static_cast<size_t>(frames));
    for (Sample& s : samples) frame(&s);
    const Summary m = Summarise(samples);
    const Platform::QualityLevel l = Platform::QualityLevelOf(q);
    std::printf("  %-7s %5d %6d %5d %6.2f | %9.3f %9.3f %9.2f %6.1f | %6d %9d\n", Platform::QualityName(q),
                l.msaaSamples, l.shadowMapSize, l.shadowTaps, l.resolutionScale, m.cullMs, m.submitMs, m.frameMs,
                m.frameMs > 0 ? 1000.0f / m.frameMs : 0.0f, m.drawCalls, m.triangles);
  }

  // The automatic choice as the windowed game makes it: real frame times fed to the governor.
  Platform::AutoQuality governor;
  rs->SetQuality(governor.Current(), true);
  std::vector<Sample> last;
  float elapsed = 0;
  int changes = 0;
  // Counts measured time, not simulated time: at 50 ms a frame, 20 s is 400 frames, or under 7 s
  // of play.
  while (elapsed < autoSeconds) {
    Sample s;
    frame(&s);
    elapsed += s.frameMs / 1000.0f;
    if (governor.AddFrame(s.frameMs / 1000.0f)) {
      rs->SetQuality(governor.Current(), true);
      ++changes;
      std::printf("  auto: %.1f s: %s (median frame %.1f ms)\n", elapsed, Platform::QualityName(governor.Current()),
                  governor.LastMedianSeconds() * 1000.0f);
      last.clear();
    }
    last.push_back(s);
  }
  // With --auto-seconds 0 the loop never runs and last is empty; the summary is then all zeros,
  // and the check on frameMs below avoids dividing by it.
  const Summary a = Summarise(last);
  std::printf(
      "  auto: after %.0f s at %s (%d change(s)): frame %.2f ms median (%.1f fps) over the last %zu frames, "
      "%d draw calls, %d triangles\n",
      elapsed, Platform::QualityName(governor.Current()), changes, a.frameMs,
      a.frameMs > 0 ? 1000.0f / a.frameMs : 0.0f, last.size(), a.drawCalls, a.triangles);
  // The bot is declared after the world and so is destroyed first; the input must let go of it
  // before that.
  world.GetInput().SetBackend(nullptr);
  // Done while the window still exists, since the GPU objects can only be released with its
  // context alive.
  rs->DetachGpu();
  return 0;
}
