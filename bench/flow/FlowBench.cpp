// Cost of the notifications everything in the game talks through, with 8 listeners each.
#include <benchmark/benchmark.h>

#include "game/flow/GameEvents.h"
#include "game/flow/ReactiveValue.h"

namespace {

// The reported time is for one notification reaching all of these listeners, not for one listener.
constexpr int kSubscribers = 8;

// T appears only in the listener's parameter, so it cannot be deduced and callers must name both
// types. The listeners keep a reference to sink, which therefore has to outlive them; callers hold
// the returned handles through the timed loop.
template <class Source, class T>
std::vector<Platform::Disposable> Subscribe(Source& source, int& sink) {
  std::vector<Platform::Disposable> subs;
  subs.reserve(kSubscribers);
  for (int i = 0; i < kSubscribers; ++i) subs.push_back(source.Subscribe([&sink](const T&) { ++sink; }));
  return subs;
}

void VoidEventRaise(benchmark::State& state) {
  Game::VoidEventBroadcaster channel;
  int sink = 0;
  auto subs = Subscribe<Game::VoidEventBroadcaster, Platform::Unit>(channel, sink);
  for (auto _ : state) channel.Raise();
  // Makes the count observable, so the compiler cannot drop the listeners' work.
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(VoidEventRaise);

void BoolEventRaise(benchmark::State& state) {
  Game::BoolEventBroadcaster channel;
  int sink = 0;
  auto subs = Subscribe<Game::BoolEventBroadcaster, bool>(channel, sink);
  bool v = false;
  // Flips the value each time, so no two raises in a row carry the same one.
  for (auto _ : state) channel.Raise(v = !v);
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BoolEventRaise);

// Alternating values, so every write is a change that notifies all listeners.
void IntValueWrite(benchmark::State& state) {
  Game::IntValue value;
  int sink = 0;
  auto subs = Subscribe<Game::IntValue, int>(value, sink);
  int v = 0;
  for (auto _ : state) value.SetValue(++v);
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(IntValueWrite);

}  // namespace

BENCHMARK_MAIN();
