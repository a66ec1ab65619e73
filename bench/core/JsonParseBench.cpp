// Parsing a data file: one object of many keys, and many small objects, through the strict reader the
// game and its tools use. The time per key should stay flat as the keys grow.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/serialize/SceneReader.h"

namespace {

std::string ObjectOfKeys(int keys) {
  std::string text = "{";
  for (int i = 0; i < keys; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
  return text + "}";
}

std::string ArrayOfObjects(int objects) {
  std::string text = "[";
  for (int i = 0; i < objects; ++i)
    text += std::string(i ? "," : "") + "{\"name\": \"P" + std::to_string(i) + "\", \"position\": [0.5, 0, 1]}";
  return text + "]";
}

void BM_ParseOneObjectOfKeys(benchmark::State& state) {
  const std::string text = ObjectOfKeys(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Platform::SceneReader::Parse(text, "bench"));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseOneObjectOfKeys)->Arg(15000)->Arg(60000)->Unit(benchmark::kMillisecond);

void BM_ParseManySmallObjects(benchmark::State& state) {
  const std::string text = ArrayOfObjects(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Platform::SceneReader::Parse(text, "bench"));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseManySmallObjects)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
