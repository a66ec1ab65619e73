/*
 * Measures the time and heap allocations of a whole world frame while 50 crates are being
 * swallowed. SwallowScene does all the preparation in its constructor: it registers the modules,
 * adds the settings asset, builds the scene from text and runs it until the swallowing is under
 * way. The constructor aborts the program if that state is not reached, so a number that gets
 * printed belongs to the intended load. BM_SwallowFrame then only steps the world and reads the
 * allocation counter before and after the loop.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/city/CityModule.h"
#include "game/flow/FlowModule.h"
#include "game/suction/Suckable.h"
#include "game/suction/SuctionModule.h"
#include "game/suction/SuctionSettings.h"
#include "platform/anim/AnimationModule.h"
#include "platform/log/LogCapture.h"
#include "platform/particles/ParticlesModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/serialize/Serialization.h"
#include "platform/task/TaskModule.h"
#include "platform/tween/TweenModule.h"
#include "support/AllocationCounter.h"

using namespace Platform;

namespace {

// Sets the number of crates, the set-up check and the reported counter together.
constexpr int kSwallowed = 50;

/// The player template with 50 two-slot crates inside its nozzle volumes, all being swallowed; the
/// swallow is made to last far longer than the run, so every measured frame is a steady swallow frame.
struct SwallowScene {
  // The world is declared first because types and log are initialised from it; it is also
  // destroyed last, after the log capture that refers to it.
  World world;
  TypeRegistry& types;
  LogCapture log;
  SwallowScene() : types(InstallSerialization(world, DUSTOPOLIS_RESOURCES_DIR)), log(world.GetLog()) {
    // The fixed step equals the frame time used below, so physics and frames advance at the same
    // rate.
    world.GetTime().SetFixedDeltaTime(1.0f / 60.0f);
    RegisterTasks(world);
    RegisterTweens(world);
    Game::RegisterFlow(world, types);
    RegisterPhysics(world, types);
    RegisterAnimation(world, types);
    RegisterRender(world, types);
    RegisterParticles(world, types);
    Game::RegisterCity(world, types);
    Game::RegisterSuction(world, types);
    auto settings = std::make_unique<Game::SuctionSettings>();
    // A million seconds is 60 million frames at 60 per second, so no crate finishes during a run.
    settings->SuctionTime = 1.0e6f;
    settings->MinSuctionCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    settings->MaxSuctionCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    settings->YFactorCurve = AnimationCurve::Linear(0, 0.2f, 1, 1);
    // Must be added before the scene is built, since each crate refers to it by this path.
    world.AddAsset("Bench/Settings", std::move(settings));

    std::string objects = R"({"template": "Templates/Player"})";
    for (int i = 0; i < kSwallowed; ++i) {
      // Crates stand 0.02 apart in a row, from x = -0.5 for the first to x = 0.48 for the last.
      const float x = -0.5f + 0.02f * static_cast<float>(i);
      objects += R"(, {"name": "Crate", "tag": "Suckable", "position": [)" + std::to_string(x) +
                 R"(, 0.3, 1.3], "components": [{"type": "Platform::SphereCollider", "radius": 0.2},
                   {"type": "Platform::MeshRenderer", "materials": [{"asset": "Materials/Prop"}, {"asset": "Materials/Trunk"}],
                    "mesh": {"asset": "Primitives/Box"}},
                   {"type": "Game::Suckable", "settings": {"asset": "Bench/Settings"}, "suckPowerNeeded": 0}]})";
    }
    BuildSceneFromText(world, "{\"objects\": [" + objects + "]}", "bench");
    // 120 frames are 2 s of game time.
    for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60.0f);  // enter the volumes, warm every buffer
    std::vector<Game::Suckable*> all;
    world.FindObjectsOfType(all);
    int sucked = 0;
    for (auto* s : all) sucked += s->IsSucked() ? 1 : 0;
    // A crate outside the volumes or any logged error would make the timing meaningless, so the
    // run stops here with the first error printed.
    if (sucked != kSwallowed || !log.errors.empty()) {
      std::fprintf(stderr, "set-up failed: %d of %d swallowing, %zu errors%s%s\n", sucked, kSwallowed,
                   log.errors.size(), log.errors.empty() ? "" : ": ", log.errors.empty() ? "" : log.errors[0].c_str());
      std::abort();
    }
  }
};

void BM_SwallowFrame(benchmark::State& state) {
  SwallowScene scene;
  long frames = 0;
  // Armed only after the scene's constructor has run, so set-up allocations do not use up the
  // backtraces.
  Bench::ArmAllocationTrap();
  const long before = Bench::AllocationCount();
  for (auto _ : state) {
    scene.world.Frame(1.0f / 60.0f);
    ++frames;
  }
  // Read before the trap is disarmed and before the scene is destroyed on return, so the
  // difference covers the frame loop.
  const long after = Bench::AllocationCount();
  Bench::DisarmAllocationTrap();
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(after - before) / static_cast<double>(frames));
  state.counters["swallowing"] = kSwallowed;
}
BENCHMARK(BM_SwallowFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
