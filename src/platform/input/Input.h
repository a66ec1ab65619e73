#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Key.h"
#include "platform/math/Vector.h"

namespace Platform {

/// One raw input event, as a backend or a script delivers it.
struct InputEvent {
  enum class Type { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Scroll, Axis };
  Type type = Type::KeyDown;
  Key key = Key::None;
  int button = 0;      // pointer button (0 = primary / first touch)
  float x = 0, y = 0;  // pointer position in pixels, y up from the bottom of the screen; scroll amount in x
  float value = 0;     // axis value
  std::string axis;    // axis name for Type::Axis
};

/// Source of events for a frame: the window (SDL), a script, or a bot.
class InputBackend {
 public:
  virtual ~InputBackend() = default;
  /// Appends the events that belong to the given frame number (starting at 1).
  virtual void Poll(uint64_t frame, std::vector<InputEvent>& out) = 0;
};

/// Sees every event a frame applies, in order (a recorder of play).
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  /// Called once per frame with the frame number and the events about to be applied (maybe none).
  virtual void OnFrameEvents(uint64_t frame, const std::vector<InputEvent>& events) = 0;
};

/// This frame's input state: keys held / went down / went up, the primary pointer and named axes.
class Input {
 public:
  static constexpr int kButtons = 3;

  bool GetKey(Key k) const { return held_[Index(k)]; }
  bool GetKeyDown(Key k) const { return down_[Index(k)]; }
  bool GetKeyUp(Key k) const { return up_[Index(k)]; }
  bool GetMouseButton(int b) const { return b >= 0 && b < kButtons && buttonHeld_[b]; }
  bool GetMouseButtonDown(int b) const { return b >= 0 && b < kButtons && buttonDown_[b]; }
  bool GetMouseButtonUp(int b) const { return b >= 0 && b < kButtons && buttonUp_[b]; }
  /// Pointer position in pixels (x right, y up from the bottom edge, z = 0).
  Vector3 MousePosition() const { return {pointer_.x, pointer_.y, 0.0f}; }
  /// Named axes: "Horizontal", "Vertical" (arrows or WASD, -1..1), "Mouse X", "Mouse Y" (pointer motion of
  /// this frame, 0.1 per pixel), "Mouse ScrollWheel"; or a value set by an Axis event. Unknown names give 0.
  float GetAxis(std::string_view name) const;
  /// Number of pointers down (0 or 1: the first touch is the primary pointer).
  int TouchCount() const { return buttonHeld_[0] ? 1 : 0; }

  void SetBackend(InputBackend* backend) { backend_ = backend; }
  InputBackend* GetBackend() const { return backend_; }
  /// Receives each frame's events before they are applied; null: none. Not owned.
  void SetObserver(InputObserver* observer) { observer_ = observer; }
  InputObserver* GetObserver() const { return observer_; }
  /// Queues an event for the next frame (used by bots and tests, besides the backend).
  void Queue(InputEvent e) { queued_.push_back(std::move(e)); }
  /// Clears last frame's edges and applies this frame's events.
  void BeginFrame(uint64_t frame);
  /// Lets go of everything held (the window lost focus): queues a key-up or pointer-up for each, so the
  /// next frame sees the up edges and a recorder sees the events.
  void ReleaseAll();

 private:
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  static size_t Index(Key k) { return static_cast<size_t>(k) < kKeys ? static_cast<size_t>(k) : 0; }
  void Apply(const InputEvent& e);
  std::array<bool, kKeys> held_{}, down_{}, up_{};
  bool buttonHeld_[kButtons]{}, buttonDown_[kButtons]{}, buttonUp_[kButtons]{};
  Vector2 pointer_, pointerDelta_, lastPointer_;
  float scroll_ = 0.0f;
  std::vector<std::pair<std::string, float>> axes_;
  std::vector<InputEvent> events_, queued_;
  InputBackend* backend_ = nullptr;
  InputObserver* observer_ = nullptr;
};

}  // namespace Platform
