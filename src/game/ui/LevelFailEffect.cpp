/*
 * Runs the loss sequence as a coroutine started by Show and not awaited there. The caption's
 * scale-in and the background's fade-in overlap, and only the fade is waited for. The component's
 * references are copied before the first wait, so later steps do not touch the component.
 */
#include "game/ui/LevelFailEffect.h"

#include "game/ui/SequenceSupport.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/task/Task.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace Game::UI {

void LevelFailEffect::Describe(Platform::TypeBuilder<LevelFailEffect>& t) {
  t.Field("canvasGroup", &LevelFailEffect::canvasGroup)
      .Field("background", &LevelFailEffect::background)
      .Field("failText", &LevelFailEffect::failText)
      .Field("animationFinishedEvent", &LevelFailEffect::animationFinishedEvent)
      .Method("Show", &LevelFailEffect::Show);
}

void LevelFailEffect::Show() { Sequence(this).Forget(GetWorld()); }

Platform::Task LevelFailEffect::Sequence(Platform::Ref<LevelFailEffect> self) {
  Platform::World& world = self->GetWorld();
  const std::string owner = "LevelFailEffect on '" + self->GetSceneObject().Name() + "'";
  const Platform::Ref<Platform::CanvasGroup> panel = self->canvasGroup;
  const Platform::Ref<Platform::Image> backgroundImage = self->background;
  const Platform::Ref<Platform::Image> caption = self->failText;
  const Platform::Response<> finished = self->animationFinishedEvent;

  Detail::Require(panel, owner, "canvasGroup").GetSceneObject().SetActive(true);
  Platform::Tweens& tweens = Detail::RequireTweens(world, owner);
  // Not awaited, so the fade below starts at once. At 0.25 seconds this ends before the 0.5 second
  // fade does.
  tweens.ScaleFrom(Detail::Require(caption, owner, "failText").GetTransform(), {0.0f, 0.0f, 0.0f}, kScaleSeconds,
                   Platform::Ease::OutBack);
  Platform::Image& image = Detail::Require(backgroundImage, owner, "background");
  co_await tweens.FloatFrom(
      image, [backgroundImage] { return backgroundImage ? backgroundImage->GetOpacity() : 0.0f; },
      [backgroundImage](float a) {
        if (backgroundImage) backgroundImage->SetOpacity(a);
      },
      0.0f, kFadeSeconds, Platform::Ease::OutCubic);

  // Counted from the end of the fade, so the panel is up for about 2 seconds in all.
  co_await Platform::Delay(kHoldMilliseconds);
  Detail::Require(panel, owner, "canvasGroup").GetSceneObject().SetActive(false);
  // Invoked last, when the panel has already been hidden.
  finished.Invoke();
}

}  // namespace Game::UI
