#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include "platform/core/World.h"
#include "platform/draw/Overlay.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticlesModule.h"
#include "platform/serialize/Serialization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"

using namespace Platform;

namespace {

// Collects quads and billboards like the renderer and drops them at the start of the next frame.
class BenchSink : public System, public OverlaySink {
 public:
  // Ids count up from 1, so 0 is never handed out for a texture.
  TextureId CreateTexture(int, int, int, const uint8_t*) override { return ++next_; }
  void UpdateTexture(TextureId, int, int, int, const uint8_t*) override {}
  Vector2 ScreenSize() const override { return {1080, 1920}; }
  void RunPhase(FramePhase phase, float) override {
    // Without this the collected quads would pile up from frame to frame, and the growing lists
    // would show up as allocations.
    if (phase == FramePhase::Tasks) Clear();
  }

 private:
  TextureId next_ = 0;
};

// The sink is added and aliased to its interface before the UI and particle modules are
// registered, so they can find it from the start.
void Install(World& world) {
  TypeRegistry& types = InstallSerialization(world, DUSTOPOLIS_RESOURCES_DIR);
  auto& sink = world.AddSystem(std::make_unique<BenchSink>());
  world.Alias<OverlaySink>(sink);
  RegisterUi(world, types);
  RegisterParticles(world, types);
}

// 20 looping systems of up to 500 particles each, in steady state (as many born as die).
void AddParticles(World& world) {
  for (int i = 0; i < 20; ++i) {
    SceneObject* o = world.CreateObject("Particles");
    // Kept inactive while it is configured, so the system first becomes active with its final
    // settings.
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->Main().maxParticles = 500;
    ps->Main().startLifetime = 2.0f;
    // 250 births per second times a 2 s lifetime keeps 500 alive, exactly maxParticles.
    ps->Emission().rateOverTime = 250.0f;
    o->SetActive(true);
  }
}

// A game-like screen: 50 images and 10 labels under one canvas.
void AddUi(World& world) {
  SceneObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>()->SetReferenceResolution({1080, 1920});
  for (int i = 0; i < 60; ++i) {
    SceneObject* o = world.CreateObject("Element", &canvas->GetTransform());
    auto* rt = o->AddComponent<RectTransform>();
    const int column = i % 6, row = i / 6;
    // A grid of 6 columns and 10 rows with 150 units between neighbours: element 7 is in column 1,
    // row 1, at (-250, -550).
    rt->SetAnchoredPosition({static_cast<float>(column) * 150 - 400, static_cast<float>(row) * 150 - 700});
    // The last column holds the labels: one in each of 10 rows, which leaves 50 images.
    if (i % 6 == 5) {
      auto* t = o->AddComponent<Text>();
      t->SetText("Level 12");
      t->SetFontSize(40);
    } else {
      o->AddComponent<Image>();
    }
  }
}

void RunFrames(benchmark::State& state, void (*populate)(World&)) {
  World world;
  Install(world);
  populate(world);
  // 240 frames are 4 s, twice the particle lifetime, so births and deaths have balanced before the
  // count starts.
  for (int i = 0; i < 240; ++i) world.Frame(1.0f / 60.0f);  // reach the steady state
  long before = Bench::AllocationCount();
  long frames = 0;
  for (auto _ : state) {
    world.Frame(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(frames);
}

void BM_ParticleFrame(benchmark::State& state) { RunFrames(state, AddParticles); }
void BM_UiFrame(benchmark::State& state) { RunFrames(state, AddUi); }

}  // namespace

BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
