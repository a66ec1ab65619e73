#pragma once
// SDL events to our input events.
#include <SDL.h>

#include <vector>

#include "platform/input/Input.h"

namespace Platform {

/// Our key for an SDL key, or Key::None.
Key KeyFromSdl(SDL_Keycode key);

/// Collects the window's input events between frames. Positions become pixels with y up from the
/// bottom edge; the mouse is the primary pointer, and the first finger of a touch screen is too.
class SdlInput : public InputBackend {
 public:
  /// Window size in points and drawable size in pixels (they differ on high-DPI screens).
  void SetSizes(int windowW, int windowH, int drawableW, int drawableH);
  /// Translates one SDL event; returns true if it was an input event.
  bool Handle(const SDL_Event& e);
  void Poll(uint64_t frame, std::vector<InputEvent>& out) override;
  /// Drops the queued events (e.g. when the window loses focus).
  void Discard() { pending_.clear(); }

 private:
  void Pointer(InputEvent::Type type, int button, float x, float y);
  std::vector<InputEvent> pending_;
  float scaleX_ = 1, scaleY_ = 1;
  int drawableH_ = 720, drawableW_ = 1280;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace Platform
