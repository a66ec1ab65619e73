/*
 * Counts heap allocations by reading a counter before and after each batch of frames, and reports
 * the average per batch.
 */
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include "platform/core/World.h"
#include "platform/task/TaskModule.h"
#include "platform/tween/TweenModule.h"

using namespace Platform;

namespace {

class Tick : public Behaviour {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
  // Undoes Update, so the count returns to where it was once both have run.
  void LateUpdate() override { --ticks; }
};

// Loops without end, suspending until the next frame each time, and writes through the caller's
// reference.
Task EveryFrame(int& frames) {
  for (;;) {
    co_await NextFrame();
    ++frames;
  }
}

// Heap allocations during 1,000 steady-state frames of the 10,000-component world, with the task and
// tween systems present and one task resuming every frame (target: 0).
void BM_AllocationsPer1000Frames(benchmark::State& state) {
  World world;
  RegisterTasks(world);
  RegisterTweens(world);
  for (int i = 0; i < 10000; ++i) world.CreateObject("o")->AddComponent<Tick>();
  int frames = 0;
  EveryFrame(frames).Forget(world);
  // Ten frames run first to keep start-up allocations out of the count.
  for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60.0f);
  long total = 0;
  for (auto _ : state) {
    const long before = Bench::AllocationCount();
    for (int i = 0; i < 1000; ++i) world.Frame(1.0f / 60.0f);
    total += Bench::AllocationCount() - before;
  }
  benchmark::DoNotOptimize(frames);
  state.counters["allocs_per_1000_frames"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AllocationsPer1000Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
