/*
 * Turns a frame's events into state that can be asked for during that frame: held flags last until
 * a matching up event, down and up edges last one frame. BeginFrame clears the edges, gathers the
 * backend's events and then the queued ones into events_, shows that list to the observer and
 * feeds it through Apply in order. ReleaseAll only queues events, so its effect appears at the
 * next BeginFrame. Slot 0, Key::None, is never set, so a key out of range reads as not pressed.
 */
#include "platform/input/Input.h"

#include <cstring>

namespace Platform {

// Indexed by the value of Key, so the order must be that of the enum. The assert below checks only
// the count: two swapped names would still compile.
static const char* const kKeyNames[] = {"None",      "A",         "B",          "C",           "D",
                                        "E",         "F",         "G",          "H",           "I",
                                        "J",         "K",         "L",          "M",           "N",
                                        "O",         "P",         "Q",          "R",           "S",
                                        "T",         "U",         "V",          "W",           "X",
                                        "Y",         "Z",         "Alpha0",     "Alpha1",      "Alpha2",
                                        "Alpha3",    "Alpha4",    "Alpha5",     "Alpha6",      "Alpha7",
                                        "Alpha8",    "Alpha9",    "Space",      "Return",      "Escape",
                                        "Tab",       "Backspace", "LeftArrow",  "RightArrow",  "UpArrow",
                                        "DownArrow", "LeftShift", "RightShift", "LeftControl", "RightControl",
                                        "LeftAlt",   "RightAlt",  "F1",         "F2",          "F3",
                                        "F4",        "F5",        "F6",         "F7",          "F8",
                                        "F9",        "F10",       "F11",        "F12"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(Key::Count));

// A negative value becomes a huge size_t in the cast, so the one comparison covers both ends of
// the range.
const char* KeyName(Key key) {
  auto i = static_cast<size_t>(key);
  return i < static_cast<size_t>(Key::Count) ? kKeyNames[i] : "None";
}

// The search starts at 1, so the text "None" and an unknown name give the same result. Case
// matters.
Key KeyFromName(std::string_view name) {
  for (size_t i = 1; i < static_cast<size_t>(Key::Count); ++i)
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  return Key::None;
}

float Input::GetAxis(std::string_view name) const {
  // Values from Axis events are looked up first and override the keys and the mouse for the same
  // name. BeginFrame does not clear them, so a value lasts until another Axis event changes it.
  for (const auto& [axis, value] : axes_)
    if (axis == name) return value;
  auto pair = [this](Key neg1, Key neg2, Key pos1, Key pos2) {
    float v = 0.0f;
    // Two keys for one side count once, and opposite sides cancel: LeftArrow with D held gives 1 -
    // 1 = 0.
    if (GetKey(pos1) || GetKey(pos2)) v += 1.0f;
    if (GetKey(neg1) || GetKey(neg2)) v -= 1.0f;
    return v;
  };
  if (name == "Horizontal") return pair(Key::LeftArrow, Key::A, Key::RightArrow, Key::D);
  if (name == "Vertical") return pair(Key::DownArrow, Key::S, Key::UpArrow, Key::W);
  if (name == "Mouse X") return pointerDelta_.x * 0.1f;
  if (name == "Mouse Y") return pointerDelta_.y * 0.1f;
  if (name == "Mouse ScrollWheel") return scroll_;
  return 0.0f;
}

void Input::BeginFrame(uint64_t frame) {
  down_.fill(false);
  up_.fill(false);
  for (int b = 0; b < kButtons; ++b) buttonDown_[b] = buttonUp_[b] = false;
  scroll_ = 0.0f;
  // Saved before any event is applied, so pointerDelta_ covers the motion of the whole frame.
  lastPointer_ = pointer_;
  events_.clear();
  if (backend_) backend_->Poll(frame, events_);
  // Queued events go after the backend's, so they have the last word: a queued KeyUp ends a key
  // the backend pressed in this frame.
  for (auto& e : queued_) events_.push_back(std::move(e));
  queued_.clear();
  if (observer_) observer_->OnFrameEvents(frame, events_);
  for (const auto& e : events_) Apply(e);
  pointerDelta_ = pointer_ - lastPointer_;
}

void Input::Apply(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::KeyDown: {
      size_t i = Index(e.key);
      if (i == 0) break;
      // Only a change makes an edge, so a repeated KeyDown of a held key adds none. A press and
      // release within one frame leaves both edges set and the key not held.
      if (!held_[i]) down_[i] = true;
      held_[i] = true;
      break;
    }
    case InputEvent::Type::KeyUp: {
      size_t i = Index(e.key);
      if (i == 0) break;
      if (held_[i]) up_[i] = true;
      held_[i] = false;
      break;
    }
    case InputEvent::Type::PointerDown:
      pointer_ = {e.x, e.y};
      if (e.button >= 0 && e.button < kButtons) {
        if (!buttonHeld_[e.button]) buttonDown_[e.button] = true;
        buttonHeld_[e.button] = true;
      }
      break;
    case InputEvent::Type::PointerMove: pointer_ = {e.x, e.y}; break;
    case InputEvent::Type::PointerUp:
      pointer_ = {e.x, e.y};
      if (e.button >= 0 && e.button < kButtons) {
        if (buttonHeld_[e.button]) buttonUp_[e.button] = true;
        buttonHeld_[e.button] = false;
      }
      break;
    case InputEvent::Type::Scroll: scroll_ += e.x; break;
    case InputEvent::Type::Axis: {
      for (auto& [axis, value] : axes_)
        if (axis == e.axis) {
          value = e.value;
          return;
        }
      axes_.emplace_back(e.axis, e.value);
      break;
    }
  }
}

// The held flags stay as they are until the next BeginFrame. A second call before then queues the
// same ups again, which Apply ignores because nothing is held any more.
void Input::ReleaseAll() {
  // Up events rather than cleared flags: the edge of an up made here would be wiped by the next frame's
  // start before anything saw it, and a drag waiting for the pointer to go up would never end.
  for (size_t i = 1; i < held_.size(); ++i)
    if (held_[i]) {
      InputEvent e;
      e.type = InputEvent::Type::KeyUp;
      e.key = static_cast<Key>(i);
      queued_.push_back(std::move(e));
    }
  for (int b = 0; b < kButtons; ++b)
    if (buttonHeld_[b]) {
      InputEvent e;
      e.type = InputEvent::Type::PointerUp;
      e.button = b;
      // Apply copies the event's position into pointer_, so without these the release would make
      // the pointer jump to 0, 0.
      e.x = pointer_.x;
      e.y = pointer_.y;
      queued_.push_back(std::move(e));
    }
}

}  // namespace Platform
