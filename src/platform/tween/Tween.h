#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/task/Task.h"
#include "platform/tween/Ease.h"

namespace Platform {

namespace Detail {
class TweenAwaiter;

/// Shared state of one tween; the Tweens system and every handle and awaiter hold it.
struct TweenState {
  enum class Kind { Scale, Float };
  Kind kind = Kind::Float;
  Ref<Transform> transform;        // Scale
  Ref<Object> target;              // Float: the object the setter belongs to
  std::function<void(float)> set;  // Float
  Vector3 fromScale, toScale;
  float from = 0, to = 0;
  float durationSeconds = 0, elapsedSeconds = 0;
  Ease ease = Ease::Linear;
  bool done = false;       // no longer advancing
  bool completed = false;  // reached its end value
  bool notified = false;   // callbacks and awaiters have run
  std::vector<std::function<void()>> onComplete;
  std::vector<TweenAwaiter*> waiters;

  /// Back to a fresh state for reuse; the lists keep their storage.
  void Reset() {
    kind = Kind::Float;
    transform.Reset();
    target.Reset();
    set = nullptr;
    fromScale = toScale = Vector3{};
    from = to = 0;
    durationSeconds = elapsedSeconds = 0;
    ease = Ease::Linear;
    done = completed = notified = false;
    onComplete.clear();
    waiters.clear();
  }
};

/// co_await of a tween inside a Task; yields true when the tween reached its end, false when it was
/// stopped (killed, replaced, or its target was destroyed).
class TweenAwaiter {
 public:
  explicit TweenAwaiter(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}
  TweenAwaiter(const TweenAwaiter&) = delete;
  TweenAwaiter& operator=(const TweenAwaiter&) = delete;
  ~TweenAwaiter();
  bool await_ready() const noexcept { return !state_ || state_->notified; }
  void await_suspend(Task::Handle h);
  bool await_resume() const noexcept { return state_ && state_->completed; }
  /// Called by the tween system when the tween ends.
  void Fire();

 private:
  std::shared_ptr<TweenState> state_;
  TaskContinuation continuation_;
};
}  // namespace Detail

/// Handle of a running tween. Copies refer to the same tween; dropping all handles does not stop it.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<Detail::TweenState> state) : state_(std::move(state)) {}
  bool IsValid() const { return static_cast<bool>(state_); }
  /// No longer advancing: reached its end, killed, replaced or its target died.
  bool IsDone() const { return !state_ || state_->done; }
  /// Reached its end value.
  bool IsCompleted() const { return state_ && state_->completed; }
  /// Runs callback when the tween reaches its end (at once if it already has); not when it is stopped.
  const Tween& OnComplete(std::function<void()> callback) const;
  /// Stops where it is, without completing; awaiters resume (with false) in the next tween phase.
  void Kill() const;
  Detail::TweenAwaiter operator co_await() const { return Detail::TweenAwaiter(state_); }

 private:
  std::shared_ptr<Detail::TweenState> state_;
};

}  // namespace Platform
