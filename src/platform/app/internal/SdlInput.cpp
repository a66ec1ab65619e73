/*
 * Turns SDL events into the game's input events and queues them between frames. Handle takes one
 * event at a time and appends what it yields to pending_ in arrival order; Poll then hands the
 * whole queue over and empties it. Positions are computed on arrival from the sizes last given to
 * SetSizes, so those must be updated on a resize before further pointer events are handled.
 */
#include "platform/app/internal/SdlInput.h"

namespace Platform {

Key KeyFromSdl(SDL_Keycode k) {
  // These three ranges need Key's letters, digits and function keys to be consecutive and in SDL's
  // order: SDLK_c is SDLK_a + 2 and so becomes Key::A + 2. A value inserted inside such a run
  // would shift the keys after it.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;  // AC_BACK: a phone's back key
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return Key::None;
  }
}

void SdlInput::SetSizes(int windowW, int windowH, int drawableW, int drawableH) {
  // Pixels per window point: a drawable 2560 wide in a window 1280 wide gives 2, so a mouse x of
  // 100 becomes 200. A size of zero falls back to 1 instead of dividing by zero.
  scaleX_ = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1.0f;
  scaleY_ = windowH > 0 ? static_cast<float>(drawableH) / static_cast<float>(windowH) : 1.0f;
  drawableW_ = drawableW;
  drawableH_ = drawableH;
}

void SdlInput::Pointer(InputEvent::Type type, int button, float x, float y) {
  InputEvent e;
  e.type = type;
  e.button = button;
  e.x = x;
  e.y = y;
  pending_.push_back(e);
}

// True means the event was of an input kind, not that something was queued: repeats, unmapped keys
// and extra fingers also return true.
bool SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key thus queues one KeyDown until its KeyUp.
      if (e.key.repeat) return true;
      const Key k = KeyFromSdl(e.key.keysym.sym);
      if (k == Key::None) return true;
      InputEvent ev;
      ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      ev.key = k;
      pending_.push_back(ev);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // already seen as a finger
      Pointer(InputEvent::Type::PointerMove, 0, static_cast<float>(e.motion.x) * scaleX_,
              static_cast<float>(drawableH_) - static_cast<float>(e.motion.y) * scaleY_);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      // Buttons as the game numbers them: 0 left (the primary pointer), 1 right, 2 middle.
      int button = -1;
      if (e.button.button == SDL_BUTTON_LEFT) button = 0;
      else if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
      else if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
      // Side buttons keep -1 and are dropped.
      if (button < 0) return true;
      Pointer(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, button,
              static_cast<float>(e.button.x) * scaleX_,
              static_cast<float>(drawableH_) - static_cast<float>(e.button.y) * scaleY_);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      InputEvent ev;
      ev.type = InputEvent::Type::Scroll;
      // A flipped wheel reports the opposite sign, so it is negated back. The amount travels in x.
      ev.x = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
      pending_.push_back(ev);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are 0..1 of the window, y down.
      const float x = e.tfinger.x * static_cast<float>(drawableW_);
      // Already a fraction of the window, so it takes the drawable size and not scaleY_: 0.25 of
      // 720 pixels gives 540 from the bottom.
      const float y = (1.0f - e.tfinger.y) * static_cast<float>(drawableH_);
      if (e.type == SDL_FINGERDOWN) {
        if (fingerDown_) return true;  // only the first finger drives the pointer
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        // A finger does not hover, so the pointer is first moved to where it lands and then
        // pressed there.
        Pointer(InputEvent::Type::PointerMove, 0, x, y);
        Pointer(InputEvent::Type::PointerDown, 0, x, y);
      } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
        if (e.type == SDL_FINGERUP) {
          // A second finger still resting does not take over; its motion is ignored, and the next
          // finger to land becomes the pointer.
          fingerDown_ = false;
          Pointer(InputEvent::Type::PointerUp, 0, x, y);
        } else {
          Pointer(InputEvent::Type::PointerMove, 0, x, y);
        }
      }
      return true;
    }
    default: return false;
  }
}

void SdlInput::Poll(uint64_t, std::vector<InputEvent>& out) {
  // Appended, so events already in out stay ahead of these; clearing afterwards delivers each one
  // once.
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

}  // namespace Platform
