#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/serialize/Response.h"

namespace Platform {
template <class T>
class TypeBuilder;
class CanvasGroup;
class Image;
class Task;
class World;
}  // namespace Platform

namespace Game::UI {

/// The loss effect: shows its panel, scales the caption in and fades the background in, hides the
/// panel 1.5 s after the fade and then invokes its finished response. Plays no sound.
class LevelFailEffect : public Platform::Behaviour {
 public:
  /// Starts the loss sequence; it runs until the fade-in. Each call runs its own sequence.
  void Show();

  /// Seconds of the caption's scale-in.
  static constexpr float kScaleSeconds = 0.25f;
  /// Seconds of the background's fade-in.
  static constexpr float kFadeSeconds = 0.5f;
  /// Milliseconds the panel stays after the fade-in.
  static constexpr double kHoldMilliseconds = 1500.0;

  static void Describe(Platform::TypeBuilder<LevelFailEffect>& t);

 private:
  /// The effect's own part of the sequence: the caption's scale-in and the background's fade-in.
  static Platform::Task Appear(std::string owner, Platform::Ref<Platform::Image> caption,
                               Platform::Ref<Platform::Image> backgroundImage, Platform::World& world);

  Platform::Ref<Platform::CanvasGroup> canvasGroup;
  Platform::Ref<Platform::Image> background;
  Platform::Ref<Platform::Image> failText;
  Platform::Response<> animationFinishedEvent;
};

}  // namespace Game::UI
