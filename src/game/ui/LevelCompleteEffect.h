#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/serialize/Response.h"

namespace Platform {
template <class T>
class TypeBuilder;
class CanvasGroup;
class ParticleSystem;
class Task;
}  // namespace Platform

namespace Game::UI {

/// The win effect: shows its panel with the level-complete sound, particles and a scale-in, hides it
/// 1.5 s after the scale-in and then invokes its finished response.
class LevelCompleteEffect : public Platform::Behaviour {
 public:
  /// Starts the win sequence; the sound is requested before this returns, the rest follows from the
  /// end of the frame. Each call runs its own sequence.
  void Show();

  /// Name of the sound the effect plays through the sound manager.
  static constexpr const char* kSoundName = "Sounds/Se/level_complete";
  /// Seconds of the panel's scale-in.
  static constexpr float kScaleSeconds = 0.25f;
  /// Milliseconds the panel stays after the scale-in.
  static constexpr double kHoldMilliseconds = 1500.0;

  static void Describe(Platform::TypeBuilder<LevelCompleteEffect>& t);

 private:
  static Platform::Task Sequence(Platform::Ref<LevelCompleteEffect> self);

  Platform::Ref<Platform::CanvasGroup> canvasGroup;
  Platform::Ref<Platform::ParticleSystem> levelCompleteParticle;
  Platform::Response<> animationFinishedEvent;
};

}  // namespace Game::UI
