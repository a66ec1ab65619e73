#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "platform/core/Object.h"

namespace Platform {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;

/// The per-frame hooks the world calls through dense lists, one list per hook. A component type gets a
/// place only in the lists of the hooks it overrides (see Component::HooksOf).
enum class FrameHook : uint8_t { Update, FixedUpdate, LateUpdate };
inline constexpr size_t kFrameHookCount = 3;
/// The bit of a hook in a set of hooks.
constexpr uint8_t HookBit(FrameHook hook) { return static_cast<uint8_t>(1u << static_cast<unsigned>(hook)); }

/// A piece of behaviour owned by a scene object. The world calls the hooks at the moments of the frame.
/// Hook contract: Awake runs once when the object is first active (references inside the same file are
/// set by then; look up other objects in Start). OnEnable/OnDisable run on every change of
/// enabled-and-active. Start runs once before the first Update. OnDestroy runs once, only after Awake.
/// Adding a component type (fields, registration): docs/architecture.md, "Adding a component".
class Component : public Object {
 public:
  ~Component() override = default;
  // Components are many and small: they come from the small-block pools (see SmallBlocks).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  // A component that asks for more alignment than the pools give goes to the global allocator.
  static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
  static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }

  SceneObject& GetSceneObject() const { return *owner_; }
  Transform& GetTransform() const;
  World& GetWorld() const;
  /// How messages name this component: "Game::Player on 'Player'", the type's registered name (its C++
  /// name in a world without a type registry) and the object's name.
  std::string Label() const;
  /// Enabled flag; a disabled component gets no frame hooks. Enable/disable hooks fire on change.
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  /// Between its OnEnable and OnDisable hooks (false again from the moment OnDisable is due).
  bool IsRunning() const { return running_; }
  /// Its Start has run (or, restored, its OnRestore: see World::MarkStartedInSave).
  bool IsStarted() const { return started_; }
  template <class T>
  T* GetComponent() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  /// Runs instead of Start for a component built from a save made after its Start (World::
  /// MarkStartedInSave): the save holds what Start set up, so only the wiring is done again (other
  /// objects and services looked up, a table joined).
  virtual void OnRestore() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  /// Every physics step while touching a collider, with the contact points.
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  /// Inverse-kinematics pass of the animator on the same object.
  virtual void OnAnimatorIK(int /*layerIndex*/) {}

  /// The set of frame hooks (HookBit) that T overrides.
  template <class T>
  static constexpr uint8_t HooksOf() {
    uint8_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>)
      bits |= HookBit(FrameHook::Update);
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
      bits |= HookBit(FrameHook::FixedUpdate);
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
      bits |= HookBit(FrameHook::LateUpdate);
    return bits;
  }

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* owner_ = nullptr;
  uint8_t hooks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool startedInSave_ = false;  // restored: OnRestore instead of Start
  bool running_ = false;        // enabled hooks delivered and not yet disabled
  bool destroyed_ = false;
  int32_t listIndex_[kFrameHookCount] = {-1, -1, -1};  // place in each hook list of the world, or -1
};

/// Base of game scripts: a component with the enabled flag (the flag lives in Component for all kinds).
class Behaviour : public Component {};

}  // namespace Platform
