#pragma once
#include <coroutine>
#include <exception>

#include "platform/core/Object.h"

// Symmetric transfer (an await_suspend that returns the coroutine to run next) needs tail calls, which
// WebAssembly has only as an extension that emscripten 3.1.6 leaves off. There the awaiters resume the
// next coroutine themselves, and a child that ends without waiting hands back to its parent without
// nesting deeper.
#ifndef PLATFORM_TASK_SYMMETRIC_TRANSFER
#if defined(__wasm__) && !defined(__wasm_tail_call__)
#define PLATFORM_TASK_SYMMETRIC_TRANSFER 0
#else
#define PLATFORM_TASK_SYMMETRIC_TRANSFER 1
#endif
#endif

namespace Platform {

class World;
class Tasks;
class Component;
class SceneObject;

namespace Detail {

/// Intrusive list link; a node unlinks itself when destroyed, so a destroyed coroutine frame never
/// leaves a dangling entry in the task system's lists.
struct ListNode {
  ListNode() = default;
  ListNode(const ListNode&) {}  // a copy is not in any list
  // An assigned node keeps its own links, so self-assignment needs no case of its own.
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
  ListNode& operator=(const ListNode&) { return *this; }
  ~ListNode() { Unlink(); }
  bool IsLinked() const { return next != nullptr; }
  void Unlink() {
    if (!next) return;
    prev->next = next;
    next->prev = prev;
    prev = next = nullptr;
  }
  ListNode* prev = nullptr;
  ListNode* next = nullptr;
};

/// Circular list with a sentinel; on destruction it releases its nodes without touching their owners.
class List {
 public:
  List() { head_.prev = head_.next = &head_; }
  List(const List&) = delete;
  List& operator=(const List&) = delete;
  ~List() {
    while (ListNode* n = PopFront()) (void)n;
    head_.prev = head_.next = nullptr;
  }
  bool IsEmpty() const { return head_.next == &head_; }
  void PushBack(ListNode& n) {
    n.Unlink();
    n.prev = head_.prev;
    n.next = &head_;
    head_.prev->next = &n;
    head_.prev = &n;
  }
  ListNode* Front() const { return IsEmpty() ? nullptr : head_.next; }
  /// The node after n, or null at the end.
  ListNode* Next(const ListNode* n) const { return n->next == &head_ ? nullptr : n->next; }
  ListNode* PopFront() {
    ListNode* n = Front();
    if (n) n->Unlink();
    return n;
  }
  /// Moves every node of other to the end of this list, keeping their order.
  void TakeAll(List& other) {
    while (ListNode* n = other.PopFront()) PushBack(*n);
  }

 private:
  ListNode head_;
};

}  // namespace Detail

/// A coroutine that runs on the frame loop. It starts lazily: either `Forget()` it (fire and forget; the
/// task system owns it from then on) or `co_await` it from another Task (the awaiter resumes when it
/// ends, and an exception inside it is rethrown there). An exception escaping a forgotten task goes to
/// Tasks::SetFailureHandler. A Task object that is dropped unstarted destroys its coroutine.
class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
#if PLATFORM_TASK_SYMMETRIC_TRANSFER
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
#else
    void await_suspend(Handle h) noexcept;
#endif
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { failure = std::current_exception(); }

    Tasks* tasks = nullptr;        // the system that resumes this chain
    promise_type* root = nullptr;  // outermost task of the chain (the forgotten one)
    std::coroutine_handle<> continuation;
    std::exception_ptr failure;
    // Only used on a root:
    struct RootLink : Detail::ListNode {
      promise_type* promise = nullptr;
    } rootLink;
    Ref<Object> owner;  // the chain ends when this dies (if hasOwner)
    bool hasOwner = false;
    bool detached = false;
#if !PLATFORM_TASK_SYMMETRIC_TRANSFER
    bool startedByAwaiter = false;  // running inside the parent's await_suspend, which goes on by itself
#endif
  };

  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
#if PLATFORM_TASK_SYMMETRIC_TRANSFER
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
#else
    bool await_suspend(Handle parent) noexcept;
#endif
    void await_resume() const;
  };

  Task() = default;
  Task(Task&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Task& operator=(Task&& o) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  /// Starts the task now (it runs until its first wait) on the task system of the current world.
  void Forget();
  /// Starts it on the task system of world.
  void Forget(World& world);
  /// Starts it tied to owner: once owner is destroyed the task never resumes again (its frame is freed).
  void Forget(Component& owner);
  void Forget(SceneObject& owner);
  /// True while it holds a coroutine that has not been forgotten.
  bool IsValid() const { return static_cast<bool>(handle_); }
  /// True once the coroutine has run to its end (only meaningful before it is forgotten).
  bool IsDone() const { return handle_ && handle_.done(); }

  Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }
  Awaiter operator co_await() const&& noexcept { return Awaiter{handle_}; }

 private:
  explicit Task(Handle h) : handle_(h) {}
  void Start(Tasks* tasks, Object* owner, World* world);
  /// A forgotten task that ended: its frame goes, and an exception it let out goes to the failure handler.
  static void EndDetached(Handle h);
  Handle handle_;
};

/// A suspended task as an external awaiter (a tween, say) keeps it: Resume continues the task through
/// the task system, which ends the task instead when its owner has died.
class TaskContinuation {
 public:
  TaskContinuation() = default;
  explicit TaskContinuation(Task::Handle h) : handle_(h), root_(h.promise().root), tasks_(h.promise().tasks) {}
  explicit operator bool() const { return static_cast<bool>(handle_); }
  /// Resumes once; later calls do nothing.
  void Resume();

 private:
  std::coroutine_handle<> handle_;
  Task::promise_type* root_ = nullptr;
  Tasks* tasks_ = nullptr;
};

/// Awaiter of the frame-loop waits; see NextFrame, EndOfFrame and Delay.
class FrameAwaiter : public Detail::ListNode {
 public:
  enum class Kind { NextFrame, EndOfFrame, Delay };
  explicit FrameAwaiter(Kind kind, double seconds = 0.0) : kind_(kind), seconds_(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h);
  void await_resume() const noexcept {}

 private:
  friend class Tasks;
  Kind kind_;
  double seconds_;
  uint64_t minFrame_ = 0;
  double dueTime_ = 0.0;
  TaskContinuation continuation_;
};

/// Resumes in the task phase of the next frame (after Update).
inline FrameAwaiter NextFrame() { return FrameAwaiter(FrameAwaiter::Kind::NextFrame); }
/// Resumes at the end of this frame (after rendering), or of the next one when awaited from there.
inline FrameAwaiter EndOfFrame() { return FrameAwaiter(FrameAwaiter::Kind::EndOfFrame); }
/// Resumes in the task phase once milliseconds of scaled time have passed; never in the same frame.
inline FrameAwaiter Delay(double milliseconds) {
  return FrameAwaiter(FrameAwaiter::Kind::Delay, milliseconds / 1000.0);
}

}  // namespace Platform
