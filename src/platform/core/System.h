#pragma once

namespace Platform {

class World;

/// Moments of the frame at which subsystems run (the order: docs/architecture.md, "The frame").
enum class FramePhase {
  FixedStep,   // after the fixed-step hooks of each step (physics)
  Update,      // right after the every-frame hooks: systems that do one component type's update in bulk
  Tasks,       // after Update: coroutines waiting for the next frame or a delay, timers
  Tweens,      // tweens advance
  Animation,   // animators and their IK pass
  AfterLate,   // after LateUpdate (audio positions, UI layout)
  Render,      // drawing (nothing headless)
  EndOfFrame,  // coroutines waiting for the end of the frame
  // Runs first of all, right after input (listed last only to keep the values of the others):
  PlatformEvents,  // events that platform services queued from other threads (ad SDK events)
};

/// A service of the world that runs at fixed moments of the frame. Components find it with World::Get<T>().
/// How to add one: docs/architecture.md, "Adding a system".
class System {
 public:
  virtual ~System() = default;
  virtual void RunPhase(FramePhase /*phase*/, float /*deltaSeconds*/) {}
  /// The app was paused (true) or resumed (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
};

}  // namespace Platform
