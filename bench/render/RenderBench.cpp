// Render submission benchmark: a city of about 5,000 objects of 20 meshes, drawn offscreen. Prints draw
// calls per frame and the CPU milliseconds of the render phase (culling, batching, GL submission).
//   render_bench [--objects N] [--frames N] [--overview] [--msaa N] [--screenshot PATH]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CityScene.h"
#include "platform/app/Window.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/serialize/Serialization.h"

using namespace Platform;

// Exits with 2 on an unknown argument, 1 when the window, the GPU or the screenshot fails, and 0
// otherwise. The draw call target is only printed: exceeding it does not change the exit code.
int main(int argc, char** argv) {
  int objects = 5000, frames = 120, msaa = 4;
  bool overview = false;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Steps i past the value it takes, so the loop does not read that value as an option. With
    // nothing left it gives an empty string, which atoi turns into 0.
    auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--objects") objects = std::atoi(next().c_str());
    else if (a == "--frames") frames = std::atoi(next().c_str());
    else if (a == "--msaa") msaa = std::atoi(next().c_str());
    else if (a == "--overview") overview = true;
    else if (a == "--screenshot") screenshot = next();
    else {
      std::fprintf(stderr, "render_bench: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  // Has to come before the window opens; a driver already chosen in the environment is kept.
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);

  World world;
  world.MakeCurrent();
  TypeRegistry& types = InstallSerialization(world, DUSTOPOLIS_RESOURCES_DIR);
  RegisterRender(world, types);
  const int made = Bench::BuildCity(world, objects);
  auto* rs = world.Get<RenderSystem>();
  if (overview) {
    Camera* cam = Camera::Main(world);
    // At 150 up and 150 back, a 45 degree pitch aims at the origin, about 212 units away, so fog
    // starting at 400 leaves the centre clear.
    cam->GetTransform().SetPosition({0, 150, -150});
    cam->GetTransform().SetEulerAngles({45, 0, 0});
    cam->farClipPlane = 1000;
    rs->Settings().fogStart = 400;
    rs->Settings().fogEnd = 900;
    rs->Settings().shadowExtent = 120;
  }

  Window window;
  WindowOptions wo;
  wo.hidden = true;
  wo.vsync = false;
  std::string error;
  // The GPU is attached only once the window is open; either failure ends the run.
  if (!window.Open(wo, error) || !rs->AttachGpu(error)) {
    std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    return 1;
  }
  rs->Settings().msaaSamples = msaa;
  int w = 0, h = 0;
  window.GetDrawableSize(w, h);
  rs->SetScreenSize(w, h);

  std::vector<float> submit, cull, total;
  int drawCalls = 0;
  RenderStats last;
  for (int f = 0; f < frames; ++f) {
    const auto t0 = std::chrono::steady_clock::now();
    // A fixed step, so the simulated time per frame does not depend on how fast the machine draws.
    world.Frame(1.0f / 60.0f);
    window.Swap();
    const float ms = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
    last = rs->Stats();
    // 120 frames leave 115 samples; with 5 or fewer the lists stay empty and the figures print as
    // 0.
    if (f >= 5) {  // the first frames upload meshes and build shaders
      submit.push_back(last.submitMilliseconds);
      cull.push_back(last.cullMilliseconds);
      total.push_back(ms);
      // Keeps the worst frame, while the renderer, instance and batch counts printed below come
      // from the last frame alone.
      drawCalls = std::max(drawCalls, last.drawCalls);
    }
  }
  // Takes a copy because it sorts. An even count gives the upper of the two middle values: index 2
  // of 4.
  auto median = [](std::vector<float> v) {
    if (v.empty()) return 0.0f;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("render_bench: %d renderers (%d requested), %s view, %dx%d, msaa %d\n", made, objects,
              overview ? "overview" : "game", w, h, msaa);
  std::printf("  visible renderers %d, instances %d, batches %d\n", last.visibleRenderers, last.instances,
              last.batches);
  std::printf("  draw calls per frame: %d (target <= 60)\n", drawCalls);
  std::printf("  culling + batching CPU ms per frame: median %.3f\n", median(cull));
  std::printf("  render phase incl. GL calls ms per frame: median %.3f\n", median(submit));
  std::printf("  whole frame incl. swap (software GL) ms: median %.2f\n", median(total));

  if (!screenshot.empty()) {
    world.Frame(1.0f / 60.0f);  // read before the swap: the back buffer is undefined after it
    std::vector<uint8_t> px;
    if (!rs->ReadPixels(px, w, h) || !WritePng(screenshot, w, h, px.data(), error)) {
      std::fprintf(stderr, "render_bench: screenshot failed %s\n", error.c_str());
      return 1;
    }
    std::printf("  wrote %s\n", screenshot.c_str());
  }
  // Done by hand while the window is still open: locals are destroyed in reverse order, so the
  // window goes before the world.
  rs->DetachGpu();
  return 0;
}
