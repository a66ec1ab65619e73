#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace Platform {
template <class T>
class TypeBuilder;
}

namespace Game::UI {

/// Breathes its object's scale gently around the scale it had when enabled (an invitation to tap).
/// Runs on unscaled time, so it keeps going while the game is paused.
class Pulse : public Platform::Behaviour {
 public:
  static void Describe(Platform::TypeBuilder<Pulse>& t);
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  /// Largest change of the scale, as a fraction of it.
  float amplitude = 0.05f;
  float periodSeconds = 1.4f;

  Platform::Vector3 restScale{1.0f, 1.0f, 1.0f};
  float phase = 0.0f;
};

}  // namespace Game::UI
