/*
 * Runs coroutine tasks from their start to the end of their frames. The Forget overloads choose a
 * task system and an owner, then Start detaches the frame from its Task and registers it as a
 * root. An awaited child takes its task system and root from the parent through Adopt, and its end
 * leads back to the parent. A detached root without a continuation is freed by EndDetached;
 * otherwise the Task holding the handle destroys the frame.
 */
#include "platform/task/Task.h"

#include "platform/core/World.h"
#include "platform/task/Tasks.h"

namespace Platform {

// The promise lives inside the frame, so tasks and failure are copied out before destroy, and the
// root is removed while its promise still exists.
void Task::EndDetached(Handle h) {
  promise_type& p = h.promise();
  Tasks* tasks = p.tasks;
  std::exception_ptr failure = p.failure;
  if (tasks) tasks->RemoveRoot(p);
  h.destroy();
  if (failure && tasks) tasks->ReportFailure(failure);
}

namespace {

void Adopt(Task::promise_type& child, Task::Handle parent) {
  child.tasks = parent.promise().tasks;
  child.root = parent.promise().root;
  child.continuation = parent;
}

}  // namespace

#if PLATFORM_TASK_SYMMETRIC_TRANSFER

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  // Returning the parent's handle switches to it without nesting another resume call on the stack.
  if (p.continuation) return p.continuation;
  if (p.detached) EndDetached(h);
  return std::noop_coroutine();
}

std::coroutine_handle<> Task::Awaiter::await_suspend(Handle parent) noexcept {
  Adopt(child.promise(), parent);
  return child;
}

#else

void Task::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    // Nothing of this frame may be touched after the parent has run: it may free it.
    if (!p.startedByAwaiter) p.continuation.resume();
    return;
  }
  if (p.detached) EndDetached(h);
}

bool Task::Awaiter::await_suspend(Handle parent) noexcept {
  promise_type& c = child.promise();
  Adopt(c, parent);
  // Tells the final awaiter not to resume the parent while this call is still on the stack.
  // Returning false below continues the parent instead; without the flag it would be resumed
  // twice.
  c.startedByAwaiter = true;
  child.resume();
  if (child.done()) return false;  // ended without waiting: the parent goes on at once
  c.startedByAwaiter = false;      // it waits; whoever resumes it later runs the parent after it
  return true;
}

#endif

void Task::Awaiter::await_resume() const {
  if (child && child.promise().failure) std::rethrow_exception(child.promise().failure);
}

Task& Task::operator=(Task&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

void Task::Forget() {
  World* world = World::Current();
  Start(world ? world->Get<Tasks>() : nullptr, nullptr, world);
}
void Task::Forget(World& world) { Start(world.Get<Tasks>(), nullptr, &world); }
void Task::Forget(Component& owner) { Start(owner.GetWorld().Get<Tasks>(), &owner, &owner.GetWorld()); }
void Task::Forget(SceneObject& owner) { Start(owner.GetWorld().Get<Tasks>(), &owner, &owner.GetWorld()); }

void Task::Start(Tasks* tasks, Object* owner, World* world) {
  if (!handle_) return;
  Handle h = handle_;
  // Cleared before the frame runs: a task that ends during the first resume destroys its own
  // frame, and the destructor of Task would destroy it again. A second Forget then finds no handle
  // and returns.
  handle_ = {};
  if (!tasks || tasks->stopping_) {
    if (world)
      world->GetLog().Error("a task was started in a world without a running task system (call RegisterTasks)");
    h.destroy();
    return;
  }
  promise_type& p = h.promise();
  p.tasks = tasks;
  p.root = &p;
  p.detached = true;
  if (owner) {
    p.owner = Ref<Object>(owner);
    p.hasOwner = true;
  }
  // Registered before the first resume, since a task that ends at once already calls RemoveRoot.
  // After the resume p may be gone.
  tasks->AddRoot(p);
  h.resume();
}

void TaskContinuation::Resume() {
  std::coroutine_handle<> h = handle_;
  // Emptied before resuming, so a second Resume does nothing and the resumed code can't find a
  // stale handle here.
  handle_ = {};
  if (!h) return;
  if (tasks_) tasks_->Resume(h, root_);
  else h.resume();
}

void FrameAwaiter::await_suspend(Task::Handle h) {
  continuation_ = TaskContinuation(h);
  Tasks* tasks = h.promise().tasks;
  if (!tasks) return;  // not run by a task system: it can never resume
  tasks->Wait(*this);
}

}  // namespace Platform
