// Window backend: the SDL window and OpenGL renderer of platform/app.
#include <cstdio>
#include <memory>

#include "app/FrameStats.h"
#include "app/Windowed.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/RenderSystem.h"

namespace App {

int RunWindowed(Platform::World& world, const Options& options, const std::function<bool(Platform::World&)>& afterFrame,
                std::function<std::string()> title) {
  // A window means a person is listening: open the sound device (falls back to silence with one info line).
  if (auto* audio = world.Get<Platform::AudioSystem>()) audio->OpenDevice();
  Platform::WindowOptions w;
#ifndef __EMSCRIPTEN__
  if (options.frames) w.frames = static_cast<int>(*options.frames);
  // With --frames the picture is of the last frame.
  if (options.frames) w.screenshotFrame = static_cast<int>(*options.frames);
#endif
  w.width = options.windowWidth;
  w.height = options.windowHeight;
  w.fixedDeltaSeconds = options.fixedDt;
  w.quality = options.quality;
  w.screenshotPath = options.screenshot;
  w.titleSource = std::move(title);
  // In the browser the frames run after this returns: the callbacks own what they use.
  auto stats = std::make_shared<FrameStats>();
  w.onFrameTiming = [stats](const Platform::FrameTiming& t) { stats->Add(t); };
#ifdef __EMSCRIPTEN__
  // The page shows the game's state after every frame. Escape ends only the bot's run (a
  // page has nothing to quit to). The after-frame step (the recorder, the replay's checks) is kept by
  // copy: what it points to, the game's run, lives on in the browser.
  const bool autoplay = options.autoplay;
  const uint64_t limit = options.frames.value_or(0);
  w.onFrame = [stats, autoplay, limit, afterFrame, frames = uint64_t{0}](Platform::World& world) mutable {
    ++frames;
    bool goOn = !(autoplay && world.GetInput().GetKeyDown(Platform::Key::Escape)) && (limit == 0 || frames < limit);
    if (afterFrame && !afterFrame(world)) goOn = false;
    PublishPageState(world, *stats, goOn);
    return goOn;
  };
  if (options.frameTimes) {
    // The page's frames end after this returns: the summary comes with the last one.
    w.onFrame = [inner = w.onFrame, stats](Platform::World& world) {
      const bool goOn = inner(world);
      if (!goOn) std::printf("%s\n", stats->Summary().c_str());
      return goOn;
    };
  }
  const int status = Platform::RunWindowed(world, w);
  if (status != 0) PublishPageState(world, *stats, false);
  return status;
#else
  // Escape from the autoplay bot or a script ends the run; from a person it pauses the game (the window's
  // close button quits).
  const bool scripted = options.autoplay || !options.inputFile.empty();
  w.onFrame = [&afterFrame, scripted](Platform::World& world) {
    if (afterFrame && !afterFrame(world)) return false;
    return !(scripted && world.GetInput().GetKeyDown(Platform::Key::Escape));
  };
  const int status = Platform::RunWindowed(world, w);
  if (options.frameTimes) {
    std::printf("%s\n", stats->Summary().c_str());
    if (auto* rs = world.Get<Platform::RenderSystem>())
      std::printf("%s\n", SilhouetteSummary(rs->Silhouettes()).c_str());
  }
  return status;
#endif
}

}  // namespace App
