// One frame of level 1 of the Game scene in play: every component, physics, animation, particles, tasks,
// tweens, the UI layout and the ad layer (the simulation in this development build), without rendering.
// Reports milliseconds and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "ads/AdSdkWrapperDummy.h"
#include "ads/GameAdManager.h"
#include "app/AutoplayBot.h"
#include "app/Modules.h"
#include "game/flow/GameStateController.h"
#include "platform/core/World.h"
#include "platform/serialize/Serialization.h"
#include "support/AllocationCounter.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The game as the executable builds it, started by the bot and played for warmupFrames.
struct Game {
  Platform::World world;
  std::unique_ptr<App::AutoplayBot> bot;

  Game(bool walking, int warmupFrames) {
    world.MakeCurrent();
    world.GetLog().SetLevel(Platform::LogLevel::Error);
    App::RegisterModules(world, Platform::InstallSerialization(world, DUSTOPOLIS_RESOURCES_DIR));
    world.GetRandom().Seed(1);
    App::AutoplayBot::Settings s;
    s.levelLimit = 0;
    s.report = [](const std::string&) {};
    bot = std::make_unique<App::AutoplayBot>(world, s);
    world.GetInput().SetBackend(bot.get());
    Platform::LoadScene(world, "Game");
    auto* state = dynamic_cast<::Game::GameStateController*>(world.FindAsset("Assets/Flow/GameStateController"));
    for (int i = 0; i < 2000 && state->GameState() != ::Game::GameStates::Started; ++i) world.Frame(kDt);
    if (!walking) world.GetInput().SetBackend(nullptr);
    for (int i = 0; i < warmupFrames; ++i) world.Frame(kDt);
  }
  ~Game() { world.GetInput().SetBackend(nullptr); }
};

// The measured frames, with their heap allocations.
void MeasureFrames(benchmark::State& state, Game& game) {
  Bench::ArmAllocationTrap();
  const long before = Bench::AllocationCount();
  for (auto _ : state) game.world.Frame(kDt);
  const long after = Bench::AllocationCount();
  Bench::DisarmAllocationTrap();
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(after - before) / static_cast<double>(state.iterations()));
  state.counters["objects"] = static_cast<double>(game.world.ObjectCount());
}

void Run(benchmark::State& state, bool walking) {
  Game game(walking, 300);
  MeasureFrames(state, game);
}

// A frame while the simulated interstitial is on screen over the idle level (the ad layer's busiest
// steady state: its overlay is laid out and drawn into the overlay list, its timers run).
void BM_Level1FrameWithInterstitialOnScreen(benchmark::State& state) {
  Game game(false, 300);
  auto* ads = Moxel::HcAd::GameAdManager::Existing();
  auto* dummy = ads ? dynamic_cast<Moxel::AdSdkWrapperDummy*>(ads->Inner().Wrapper()) : nullptr;
  if (!dummy || !dummy->InterstitialReady() ||
      ads->Inner().ShowInterstitial(nullptr, nullptr) != Moxel::AdManager::ErrorType::None) {
    state.SkipWithError("the simulated interstitial is not ready");
    return;
  }
  while (!dummy->GetImage()->IsEnabled()) game.world.Frame(kDt);
  MeasureFrames(state, game);
  state.counters["on screen"] = dummy->GetImage()->IsEnabled() ? 1 : 0;
}

// The bot walks the player through the city, pulling and swallowing as it goes.
void BM_Level1FrameInPlay(benchmark::State& state) { Run(state, true); }
// Play has started but nobody touches the screen: pedestrians, cars, fans, particles and the UI.
void BM_Level1FrameIdle(benchmark::State& state) { Run(state, false); }

}  // namespace

// 5 s of warm-up and 20 s measured: the bot wins level 1 after about 35 s, so every frame measured is
// of level 1 in play, never the win, the ad break or the next level's load.
BENCHMARK(BM_Level1FrameInPlay)->Iterations(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level1FrameIdle)->Iterations(1200)->Unit(benchmark::kMillisecond);
// The ad is on screen for 2 s (120 frames): measure 100 of them.
BENCHMARK(BM_Level1FrameWithInterstitialOnScreen)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
