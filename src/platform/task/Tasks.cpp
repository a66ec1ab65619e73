#include "platform/task/Tasks.h"

#include <utility>

#include "platform/core/World.h"
#include "platform/task/TaskModule.h"

namespace Platform {

Tasks::Tasks(World& world) : world_(world) {
  failureHandler_ = [this](const std::exception_ptr& failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      world_.GetLog().Error(std::string("unobserved task failure: ") + e.what());
    } catch (...) {
      world_.GetLog().Error("unobserved task failure: unknown exception");
    }
  };
}

Tasks::~Tasks() {
  stopping_ = true;
  // Frames are freed, never resumed: the world they would touch is going away.
  while (auto* link = static_cast<Task::promise_type::RootLink*>(roots_.Front())) Kill(*link->promise);
  timers_.clear();
}

void Tasks::AddRoot(Task::promise_type& root) {
  root.rootLink.promise = &root;
  roots_.PushBack(root.rootLink);
  ++rootCount_;
}

void Tasks::RemoveRoot(Task::promise_type& root) {
  if (!root.rootLink.IsLinked()) return;
  root.rootLink.Unlink();
  --rootCount_;
}

void Tasks::Kill(Task::promise_type& root) {
  RemoveRoot(root);
  // Destroying the root frees the whole chain: each awaited child is owned by its parent's frame.
  Task::Handle::from_promise(root).destroy();
}

void Tasks::Resume(std::coroutine_handle<> handle, Task::promise_type* root) {
  if (stopping_) return;
  if (OwnerDead(root)) {
    if (root->rootLink.IsLinked()) Kill(*root);
    return;
  }
  handle.resume();
}

void Tasks::Wait(FrameAwaiter& a) {
  const uint64_t frame = world_.FrameNumber();
  a.minFrame_ = frame + 1;
  a.dueTime_ = world_.GetTime().TimeSinceStart() + a.seconds_;
  if (a.kind_ == FrameAwaiter::Kind::EndOfFrame) endOfFrame_.PushBack(a);
  else timed_.PushBack(a);
}

void Tasks::KillOrphans() {
  for (Detail::ListNode* n = roots_.Front(); n;) {
    auto* link = static_cast<Task::promise_type::RootLink*>(n);
    if (OwnerDead(link->promise)) {
      Kill(*link->promise);
      n = roots_.Front();  // killing may have unlinked neighbours; start over (kills are rare)
    } else {
      n = roots_.Next(n);
    }
  }
}

void Tasks::RunPhase(FramePhase phase, float) {
  if (phase == FramePhase::Tasks) {
    KillOrphans();
    const uint64_t frame = world_.FrameNumber();
    // A small tolerance so that n frames of dt add up to a delay of n * dt.
    const double now = world_.GetTime().TimeSinceStart() + 1e-6;
    // Waits added while these resume go to timed_ and wait for a later frame.
    batch_.TakeAll(timed_);
    while (auto* a = static_cast<FrameAwaiter*>(batch_.PopFront())) {
      const bool due = frame >= a->minFrame_ && (a->kind_ == FrameAwaiter::Kind::NextFrame || now >= a->dueTime_);
      if (due) a->continuation_.Resume();
      else timed_.PushBack(*a);
    }
    RunTimers();
  } else if (phase == FramePhase::EndOfFrame) {
    batch_.TakeAll(endOfFrame_);
    while (auto* a = static_cast<FrameAwaiter*>(batch_.PopFront())) a->continuation_.Resume();
  }
}

Disposable Tasks::Schedule(float delaySeconds, std::function<void()> action) {
  auto timer = std::make_shared<Timer>(
      Timer{world_.FrameNumber() + 1, world_.GetTime().TimeSinceStart() + delaySeconds, std::move(action)});
  timers_.push_back(timer);
  std::weak_ptr<Timer> weak = timer;
  return Disposable([weak] {
    if (auto t = weak.lock()) {
      t->cancelled = true;
      t->action = nullptr;
    }
  });
}

void Tasks::RunTimers() {
  if (timers_.empty()) return;
  const uint64_t frame = world_.FrameNumber();
  const double now = world_.GetTime().TimeSinceStart() + 1e-6;
  dueTimers_.clear();
  std::erase_if(timers_, [&](const std::shared_ptr<Timer>& t) {
    if (t->cancelled) return true;
    if (frame < t->minFrame || now < t->dueTime) return false;
    dueTimers_.push_back(t);
    return true;
  });
  // Actions may schedule again; those land in timers_ for a later frame.
  for (auto& t : dueTimers_)
    if (!t->cancelled) {
      auto action = std::move(t->action);
      t->cancelled = true;
      try {
        action();
      } catch (const std::exception& e) {
        world_.GetLog().Error(std::string("scheduled action failed: ") + e.what());
      }
    }
  dueTimers_.clear();
}

void Tasks::ReportFailure(std::exception_ptr failure) {
  if (failureHandler_) failureHandler_(std::move(failure));
}

Tasks& RegisterTasks(World& world) {
  Tasks* tasks = world.Get<Tasks>();
  if (!tasks) {
    tasks = &world.AddSystem(std::make_unique<Tasks>(world));
    world.Alias<IScheduler>(*tasks);
  }
  return *tasks;
}

}  // namespace Platform
