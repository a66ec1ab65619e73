// ManualUpdate of a sound manager with 4 SE channels, 2 BGM channels and 32 cached clips: time and heap
// allocations per update (the per-frame path must allocate nothing).
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include "platform/audio/AudioClip.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/Serialization.h"
#include "sound/ClipLoader.h"
#include "sound/ClipManager.h"
#include "sound/SoundManager.h"
#include "sound/SoundModule.h"

namespace {

// Completes every load at once with a 10 s clip, so the bench measures the update, not decoding.
class InstantLoader : public Moxel::ClipLoader {
 public:
  // Takes the world by reference, which must outlive the loader: clips are stored there and looked
  // up there.
  explicit InstantLoader(Platform::World& world) : world_(world) {}
  std::unique_ptr<Request> LoadAsync(std::string_view path) override {
    Platform::Asset* asset = world_.FindAsset(path);
    if (!asset) {
      Platform::AudioData data;
      // 1000 samples at 100 samples per second give the 10 s clip. Only the first request for a
      // path builds one; later requests find it in the world.
      data.sampleRate = 100;
      data.samples.assign(1000, 0);
      asset = world_.AddAsset(std::string(path), std::make_unique<Platform::AudioClip>(std::move(data)));
    }
    return std::make_unique<Done>(asset);
  }
  void Unload(Platform::Asset& asset) override { world_.UnloadAsset(&asset); }

 private:
  // A request that is finished from the start, with no error, so whoever polls it gets the clip on
  // the first look.
  struct Done : Request {
    explicit Done(Platform::Asset* a) : asset(a) {}
    bool IsDone() const override { return true; }
    Platform::Asset* GetAsset() const override { return asset.Get(); }
    std::string Error() const override { return {}; }
    Platform::Ref<Platform::Asset> asset;
  };
  Platform::World& world_;
};

void BM_SoundManagerUpdate(benchmark::State& state) {
  Platform::World world;
  // Logging is switched off first so that messages add neither time nor allocations.
  world.GetLog().SetLevel(Platform::LogLevel::Off);
  Platform::TypeRegistry& types = Platform::InstallSerialization(world, DUSTOPOLIS_SOURCE_DIR "/resources");
  Moxel::RegisterSound(world, types);
  auto& loader = world.AddSystem(std::make_unique<InstantLoader>(world));
  // The alias makes the loader reachable by its interface type, and it is in place before the
  // scene that uses it is built.
  world.Alias<Moxel::ClipLoader>(loader);
  // With autoUpdate off, the explicit ManualUpdate calls below are what advance the manager.
  auto roots = Platform::BuildSceneFromText(world, R"({"objects": [{"name": "Sound", "components": [
          {"type": "Moxel::SoundManager", "seChannelCount": 4, "clipCacheSize": 32, "autoUpdate": false}]}]})",
                                            "bench");
  auto* sm = roots.at(0)->GetComponent<Moxel::SoundManager>();
  // Fills the cache exactly: 32 clips for a clipCacheSize of 32.
  for (int i = 0; i < 32; ++i) sm->GetClipManager()->Load("Sounds/clip" + std::to_string(i));
  sm->ManualUpdate(0.0f);
  // One sound for each of the 4 SE channels, so none is idle during the measurement.
  for (int i = 0; i < 4; ++i) sm->PlaySe("Sounds/clip" + std::to_string(i), 0.0f, true);
  sm->PlayBgm("Sounds/clip30");
  sm->PlayBgm("Sounds/clip31", 0.0f, true, 1e6f, 1e6f, 1e6f);  // a fade-out and a fade-in that keep running
  // Takes the one-off work of starting these sounds before the counted loop.
  sm->ManualUpdate(0.016f);

  long allocs = 0;
  for (auto _ : state) {
    // The counter is read right around ManualUpdate, so allocations of the benchmark loop itself
    // are left out.
    const long before = Bench::AllocationCount();
    sm->ManualUpdate(0.016f);
    allocs += Bench::AllocationCount() - before;
  }
  // An average, so even a rare allocation shows: 5 allocations in 1000 updates give 0.005, not 0.
  state.counters["allocs_per_update"] =
      benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
  state.counters["cached_clips"] = sm->GetClipManager()->Count();
}
BENCHMARK(BM_SoundManagerUpdate);

}  // namespace

BENCHMARK_MAIN();
