// Window backend: the SDL window and OpenGL renderer of platform/app.
#include "app/Windowed.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioSystem.h"

namespace App {

int RunWindowed(Platform::World& world, const Options& options) {
  // A window means a person is listening: open the sound device (falls back to silence with one info line).
  if (auto* audio = world.Get<Platform::AudioSystem>()) audio->OpenDevice();
  Platform::WindowOptions w;
  if (options.frames) w.frames = static_cast<int>(*options.frames);
  // With --frames the picture is of the last frame.
  if (options.frames) w.screenshotFrame = static_cast<int>(*options.frames);
  w.width = options.windowWidth;
  w.height = options.windowHeight;
  w.fixedDeltaSeconds = options.fixedDt;
  w.quality = options.quality;
  w.screenshotPath = options.screenshot;
  // Escape from the autoplay bot or a script ends the run as the key on the keyboard does.
  w.onFrame = [](Platform::World& world) { return !world.GetInput().GetKeyDown(Platform::Key::Escape); };
  return Platform::RunWindowed(world, w);
}

}  // namespace App
