#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/System.h"
#include "platform/reactive/Scheduler.h"
#include "platform/task/Task.h"

namespace Platform {

/// The task system of a world: resumes waiting tasks at FramePhase::Tasks (next frame, delays in scaled
/// time; then scheduler timers) and at FramePhase::EndOfFrame. Owns forgotten tasks; destroying it (with
/// the world) frees their suspended frames without resuming them. Also the world's IScheduler.
class Tasks : public System, public IScheduler {
 public:
  using FailureHandler = std::function<void(std::exception_ptr)>;

  explicit Tasks(World& world);
  ~Tasks() override;
  Tasks(const Tasks&) = delete;
  Tasks& operator=(const Tasks&) = delete;

  /// Receives exceptions escaping forgotten tasks. Default: one error line in the world's log.
  void SetFailureHandler(FailureHandler handler) { failureHandler_ = std::move(handler); }
  /// Number of forgotten tasks that have not ended yet.
  size_t RunningCount() const { return rootCount_; }

  /// Runs action once after delaySeconds of scaled time (in the task phase, never in the same frame).
  Disposable Schedule(float delaySeconds, std::function<void()> action) override;

  void RunPhase(FramePhase phase, float dt) override;

  World& GetWorld() const { return world_; }

 private:
  friend class Task;
  friend class FrameAwaiter;
  friend class TaskContinuation;
  struct Timer {
    uint64_t minFrame;
    double dueTime;
    std::function<void()> action;
    bool cancelled = false;
  };
  void AddRoot(Task::promise_type& root);
  void RemoveRoot(Task::promise_type& root);
  void Wait(FrameAwaiter& a);
  /// Resumes handle unless the root's owner died; then the whole chain is freed instead.
  void Resume(std::coroutine_handle<> handle, Task::promise_type* root);
  void Kill(Task::promise_type& root);
  void KillOrphans();
  void RunTimers();
  void ReportFailure(std::exception_ptr failure);
  static bool OwnerDead(const Task::promise_type* root) { return root && root->hasOwner && !root->owner; }

  World& world_;
  Detail::List roots_;
  size_t rootCount_ = 0;
  Detail::List timed_, endOfFrame_, batch_;
  std::vector<std::shared_ptr<Timer>> timers_, dueTimers_;
  FailureHandler failureHandler_;
  bool stopping_ = false;
};

}  // namespace Platform
