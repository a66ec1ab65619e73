#include <benchmark/benchmark.h>

#include "platform/core/World.h"

using namespace Platform;

namespace {

class Tick : public Behaviour {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

constexpr int kComponents = 10000;

// One frame of a world with 10,000 enabled components whose Update does almost nothing;
// "per_component" is the frame time divided by the component count.
void BM_Frame10kComponents(benchmark::State& state) {
  World world;
  world.GetLog().SetLevel(LogLevel::Off);
  for (int i = 0; i < kComponents; ++i) world.CreateObject("o")->AddComponent<Tick>();
  world.Frame(1.0f / 60.0f);  // runs Start for all
  for (auto _ : state) world.Frame(1.0f / 60.0f);
  state.counters["per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame10kComponents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
