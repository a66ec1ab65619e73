/*
 * Plays the loss sequence, in which the caption grows while the background fades in. Show passes
 * the Appear task to PanelSequence with the panel, the hold time and the finished event, and
 * returns while it runs on the world.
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

void LevelFailEffect::Show() {
  // The sequence is not tied to the component: what it needs is copied now, as the scene set it.
  const std::string owner = Label();
  Detail::PanelSequence(owner, canvasGroup, Appear(owner, failText, background, GetWorld()), kHoldMilliseconds,
                        animationFinishedEvent)
      .Forget(GetWorld());
}

// Static, with the handles passed by value, so the coroutine touches no member and does not need
// the component to stay alive.
Platform::Task LevelFailEffect::Appear(std::string owner, Platform::Ref<Platform::Image> caption,
                                       Platform::Ref<Platform::Image> backgroundImage, Platform::World& world) {
  Platform::Tweens& tweens = Detail::RequireTweens(world, owner);
  // Not awaited, so it runs alongside the fade; its 0.25 s fit within the fade's 0.5 s, and
  // waiting for the fade covers both.
  tweens.ScaleFrom(Detail::Require(caption, owner, "failText").GetTransform(), {0.0f, 0.0f, 0.0f}, kScaleSeconds,
                   Platform::Ease::OutBack);
  Platform::Image& image = Detail::Require(backgroundImage, owner, "background");
  // Both callbacks hold their own copy of the handle and test it on each call, since the image may
  // go away during the fade; the opacity then reads as 0 and writes are dropped.
  co_await tweens.FloatFrom(
      image, [backgroundImage] { return backgroundImage ? backgroundImage->GetOpacity() : 0.0f; },
      [backgroundImage](float a) {
        if (backgroundImage) backgroundImage->SetOpacity(a);
      },
      0.0f, kFadeSeconds, Platform::Ease::OutCubic);
}

}  // namespace Game::UI
