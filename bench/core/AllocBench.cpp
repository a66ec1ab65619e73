#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/World.h"
#include "platform/task/TaskModule.h"
#include "platform/tween/TweenModule.h"

namespace {
std::atomic<long> allocations{0};
}

// malloc/free back the counting operator new; GCC cannot see that they pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace Platform;

namespace {

class Tick : public Behaviour {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
  void LateUpdate() override { --ticks; }
};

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
  for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60.0f);
  long total = 0;
  for (auto _ : state) {
    const long before = allocations.load();
    for (int i = 0; i < 1000; ++i) world.Frame(1.0f / 60.0f);
    total += allocations.load() - before;
  }
  benchmark::DoNotOptimize(frames);
  state.counters["allocs_per_1000_frames"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AllocationsPer1000Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
