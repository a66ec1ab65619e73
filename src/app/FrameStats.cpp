/*
 * Sums the durations of frames and turns them into text: a closing line for the console and, in a
 * browser build, a JSON object handed to the page. Add is called once per timed frame and skips
 * the first few; the summary and the page state then read the means from the same totals. The
 * silhouette line is separate and formats counts gathered elsewhere. Outside the browser the
 * publishing function is an empty stub.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cstdio>

#include "platform/render/RenderSystem.h"

#ifdef __EMSCRIPTEN__
#include "game/flow/GameStateController.h"
#include "game/flow/ReactiveValue.h"
#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"
#endif

namespace App {

// The first ten calls only advance seen_, so they reach neither the sums nor the maximum: after 12
// calls frames_ is 2.
void FrameStats::Add(const Platform::FrameTiming& t) {
  if (seen_ < kWarmUpFrames) {
    ++seen_;
    return;
  }
  ++frames_;
  logic_ += t.logicMilliseconds;
  render_ += t.renderMilliseconds;
  frame_ += t.frameMilliseconds;
  maxLogic_ = std::max(maxLogic_, t.logicMilliseconds);
}

// A headless run adds the same value to logic_ and frame_ each time, so the two sums stay exactly
// equal and the short ending is chosen. Render time, or a frame longer than its logic, brings the
// long one.
std::string FrameStats::Summary() const {
  char line[160];
  // n is the length of the first part, and the second call starts there, over its terminating
  // zero, with the buffer size reduced by the same amount.
  const int n =
      std::snprintf(line, sizeof line, "frame times over %llu frames: logic %.3f ms (max %.3f)",
                    static_cast<unsigned long long>(frames_), MeanLogicMilliseconds(), static_cast<double>(maxLogic_));
  // Headless frames are all logic: nothing more to say.
  if (render_ > 0 || frame_ != logic_)
    std::snprintf(line + n, sizeof line - static_cast<size_t>(n), ", render %.3f ms, frame %.3f ms (means)",
                  MeanRenderMilliseconds(), MeanFrameMilliseconds());
  else std::snprintf(line + n, sizeof line - static_cast<size_t>(n), " (mean)");
  return line;
}

std::string SilhouetteSummary(const Platform::SilhouetteCount& c) {
  // The 100.0 makes the division floating point, so 3 of 200 frames gives 1.5; with no frames the
  // share is 0 instead of a division by zero.
  auto share = [&](int n) { return c.frames ? 100.0 * n / c.frames : 0.0; };
  char line[200];
  std::snprintf(line, sizeof line,
                "character over %d frames: behind something in %.1f %% (shown as its silhouette), wholly hidden in "
                "%.1f %%, lost in %.1f %%",
                c.frames, share(c.partly), share(c.hidden), share(c.lost));
  return line;
}

#ifdef __EMSCRIPTEN__

// Whatever the world lacks gets a fallback value: without the state asset the state is "None",
// without a render system the quality is "none" and the screen size comes from a default vector.
// The level is stored from 0 and published from 1, so a published 0 means that there is no level
// asset. Paused means a time scale of exactly 0.
void PublishPageState(Platform::World& world, const FrameStats& stats, bool running) {
  auto* state = dynamic_cast<Game::GameStateController*>(world.FindAsset("Assets/Flow/GameStateController"));
  auto* level = dynamic_cast<Game::IntValue*>(world.FindAsset("Assets/Flow/LevelNumber"));
  auto* score = dynamic_cast<Game::IntValue*>(world.FindAsset("Assets/Flow/Score"));
  Platform::Vector2 screen;
  const char* quality = "none";
  if (auto* rs = world.Get<Platform::RenderSystem>()) {
    screen = rs->ScreenSize();
    quality = Platform::QualityName(rs->GetQuality());
  }
  const Platform::UiSystem::Insets insets =
      world.Get<Platform::UiSystem>() ? world.Get<Platform::UiSystem>()->SafeInsets() : Platform::UiSystem::Insets{};
  char json[720];
  std::snprintf(
      json, sizeof json,
      "{\"frame\":%llu,\"time\":%.3f,\"state\":\"%s\",\"level\":%d,\"score\":%d,\"running\":%s,"
      "\"paused\":%s,\"insets\":[%d,%d,%d,%d],\"screen\":[%d,%d],\"quality\":\"%s\",\"frames\":%llu,"
      "\"logicMs\":%.4f,\"renderMs\":%.4f,\"frameMs\":%.4f,\"maxLogicMs\":%.4f}",
      static_cast<unsigned long long>(world.FrameNumber()), world.GetTime().TimeSinceStart(),
      state ? Game::GameStateName(state->GameState()) : "None", level ? level->Value() + 1 : 0,
      score ? score->Value() : 0, running ? "true" : "false", world.GetTime().TimeScale() == 0.0f ? "true" : "false",
      static_cast<int>(insets.left), static_cast<int>(insets.top), static_cast<int>(insets.right),
      static_cast<int>(insets.bottom), static_cast<int>(screen.x), static_cast<int>(screen.y), quality,
      static_cast<unsigned long long>(stats.Frames()), stats.MeanLogicMilliseconds(), stats.MeanRenderMilliseconds(),
      stats.MeanFrameMilliseconds(), static_cast<double>(stats.MaxLogicMilliseconds()));
  Platform::Application::PublishToPage(json);
}

#else

// Lets callers such as the headless loop publish without a platform check of their own.
void PublishPageState(Platform::World&, const FrameStats&, bool) {}

#endif

}  // namespace App
