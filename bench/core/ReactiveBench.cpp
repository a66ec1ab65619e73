/*
 * Times one notification to eight listeners, first through a plain subject, then through a
 * property that is written a new value each time.
 */
#include <benchmark/benchmark.h>

#include "platform/reactive/Subject.h"

using namespace Platform;

namespace {

constexpr int kSubscribers = 8;

void BM_SubjectRaise8(benchmark::State& state) {
  Subject<int> subject;
  // Holds the eight subscriptions until the benchmark returns.
  CompositeDisposable subs;
  int sum = 0;
  for (int i = 0; i < kSubscribers; ++i) subs.Add(subject.Subscribe([&sum](const int& v) { sum += v; }));
  int v = 0;
  for (auto _ : state) {
    subject.OnNext(++v);
    // Makes the sum count as used, so the compiler cannot drop the listeners' work.
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SubjectRaise8);

void BM_ReactivePropertyWrite8(benchmark::State& state) {
  ReactiveProperty<int> value(0);
  CompositeDisposable subs;
  int sum = 0;
  for (int i = 0; i < kSubscribers; ++i) subs.Add(value.Subscribe([&sum](const int& v) { sum += v; }));
  int v = 0;
  for (auto _ : state) {
    value.SetValue(++v);  // always a change, so every write notifies
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReactivePropertyWrite8);

}  // namespace

BENCHMARK_MAIN();
