/*
 * Times the creation of 1,000 objects from a JSON template held in memory, so no file reading is
 * included.
 */
#include <benchmark/benchmark.h>

#include "platform/serialize/SceneReader.h"
#include "platform/serialize/Serialization.h"

using namespace Platform;

namespace {

class Prop : public Behaviour {
 public:
  float weight = 1;
  Vector3 offset;
  // These names are the keys that MakeTemplate writes for each component.
  static void Describe(TypeBuilder<Prop>& t) { t.Field("weight", &Prop::weight).Field("offset", &Prop::offset); }
};

// A root with 999 children, each placed and carrying one component with two fields.
Json MakeTemplate() {
  Json children = Json::array();
  for (int i = 0; i < 999; ++i)
    children.push_back({{"name", "P" + std::to_string(i)},
                        {"position", {i * 0.1, 0, 1}},
                        {"rotation", {0, i % 360, 0}},
                        {"components", {{{"type", "Bench::Prop"}, {"weight", i}, {"offset", {0, 1, 0}}}}}});
  return {{"objects", {{{"name", "Root"}, {"children", children}}}}};
}

void BM_Instantiate1000ObjectTemplate(benchmark::State& state) {
  World world;
  TypeRegistry& types = InstallSerialization(world, ".");
  // Has to match the "type" string in the template and be registered before the first Instantiate.
  types.Component<Prop>("Bench::Prop");
  auto* tmpl = static_cast<JsonTemplate*>(world.AddAsset("", std::make_unique<JsonTemplate>(MakeTemplate(), "bench")));
  for (auto _ : state) {
    SceneObject* root = tmpl->Instantiate(nullptr);
    benchmark::DoNotOptimize(root);
    // Destroying the objects is left out of the time, and it stops the world from growing with
    // each iteration.
    state.PauseTiming();
    world.DestroyImmediate(root);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate1000ObjectTemplate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
