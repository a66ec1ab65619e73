#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/reactive/Disposable.h"
#include "platform/reactive/Scheduler.h"
#include "platform/reactive/Subject.h"  // AsObservable below needs the complete subject types

namespace Platform {

template <class T>
class Subject;
namespace Detail {
template <class T>
class ValueSubject;
}

/// A composable stream: a value that knows how to subscribe an observer. Operators return new streams.
template <class T>
class Observable {
 public:
  using Callback = std::function<void(const T&)>;
  using SubscribeFn = std::function<Disposable(Callback)>;

  Observable() = default;
  explicit Observable(SubscribeFn fn) : subscribe_(std::move(fn)) {}
  explicit operator bool() const { return static_cast<bool>(subscribe_); }

  // On an empty stream the callback is dropped and the returned handle is empty too.
  Disposable Subscribe(Callback onNext) const { return subscribe_ ? subscribe_(std::move(onNext)) : Disposable(); }

  /// Values for which predicate is true.
  Observable<T> Where(std::function<bool(const T&)> predicate) const {
    // Copied, so the new stream does not depend on the lifetime of this one.
    auto src = subscribe_;
    return Observable<T>([src, predicate](Callback cb) {
      return src([predicate, cb](const T& v) {
        if (predicate(v)) cb(v);
      });
    });
  }

  /// Each value mapped through f.
  template <class F>
  auto Select(F f) const -> Observable<std::decay_t<decltype(f(std::declval<const T&>()))>> {
    using R = std::decay_t<decltype(f(std::declval<const T&>()))>;
    auto src = subscribe_;
    return Observable<R>([src, f](std::function<void(const R&)> cb) { return src([f, cb](const T& v) { cb(f(v)); }); });
  }

  /// The last value of each burst, once no new value came for delaySeconds of the scheduler's time.
  Observable<T> Debounce(float delaySeconds, IScheduler& scheduler) const {
    auto src = subscribe_;
    // Held as a bare pointer: the scheduler must outlive the stream and its subscriptions.
    IScheduler* sched = &scheduler;
    return Observable<T>([src, delaySeconds, sched](Callback cb) {
      struct State {
        T latest{};
        Disposable timer;
        bool disposed = false;
      };
      auto state = std::make_shared<State>();
      Disposable upstream = src([state, cb, delaySeconds, sched](const T& v) {
        state->latest = v;
        // Each value restarts the wait: with a delay of 0.5, values at 0.0 and 0.3 give one call
        // at about 0.8, carrying the second.
        state->timer.Dispose();
        // Weak, so a pending action does not keep the state alive.
        std::weak_ptr<State> weak = state;
        state->timer = sched->Schedule(delaySeconds, [weak, cb] {
          if (auto s = weak.lock(); s && !s->disposed) cb(s->latest);
        });
      });
      return Disposable([state, upstream] {
        // Set first, so an action that still runs after disposal emits nothing.
        state->disposed = true;
        state->timer.Dispose();
        upstream.Dispose();
      });
    });
  }

  /// Collects values and emits the collected list each time boundary emits (an empty list too).
  template <class B>
  Observable<std::vector<T>> Buffer(const Observable<B>& boundary) const {
    auto src = subscribe_;
    return Observable<std::vector<T>>([src, boundary](std::function<void(const std::vector<T>&)> cb) {
      auto buffer = std::make_shared<std::vector<T>>();
      // Subscribed before the boundary, so values the source replays at once are already collected
      // if the boundary also emits on subscribing.
      Disposable a = src([buffer](const T& v) { buffer->push_back(v); });
      Disposable b = boundary.Subscribe([buffer, cb](const B&) {
        std::vector<T> out;
        // Emptied before the callback, so values arriving while cb runs go into the next list.
        out.swap(*buffer);
        cb(out);
      });
      // Values still in the buffer at disposal are dropped, not emitted.
      return Disposable([a, b] {
        a.Dispose();
        b.Dispose();
      });
    });
  }

 private:
  SubscribeFn subscribe_;
};

template <class T>
Observable<T> Subject<T>::AsObservable() {
  return Observable<T>([this](std::function<void(const T&)> cb) { return Subscribe(std::move(cb)); });
}
template <class T>
Observable<T> Detail::ValueSubject<T>::AsObservable() {
  return Observable<T>([this](std::function<void(const T&)> cb) { return Subscribe(std::move(cb)); });
}

}  // namespace Platform
