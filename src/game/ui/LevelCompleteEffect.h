#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/serialize/Response.h"

namespace Platform {
template <class T>
class TypeBuilder;
class CanvasGroup;
class ParticleSystem;
class Task;
class World;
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
  /// The effect's own part of the sequence: the sound at once, then from the end of the frame the
  /// particles and the panel's scale-in.
  static Platform::Task Appear(std::string owner, Platform::Ref<Platform::CanvasGroup> panel,
                               Platform::Ref<Platform::ParticleSystem> particle, Platform::World& world);

  Platform::Ref<Platform::CanvasGroup> canvasGroup;
  Platform::Ref<Platform::ParticleSystem> levelCompleteParticle;
  Platform::Response<> animationFinishedEvent;
};

}  // namespace Game::UI
