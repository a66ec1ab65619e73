/*
 * Plays the win sequence: vibration, sound, particles and a panel that scales in. Show hands the
 * panel, the Appear task, the hold time and the finished event to PanelSequence and leaves the
 * whole running on the world without waiting for it. Appear supplies only the part particular to a
 * win.
 */
#include "game/ui/LevelCompleteEffect.h"

#include "platform/app/Haptics.h"

#include "game/ui/SequenceSupport.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/task/Task.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "sound/SoundManager.h"

namespace Game::UI {

void LevelCompleteEffect::Describe(Platform::TypeBuilder<LevelCompleteEffect>& t) {
  t.Field("canvasGroup", &LevelCompleteEffect::canvasGroup)
      .Field("levelCompleteParticle", &LevelCompleteEffect::levelCompleteParticle)
      .Field("animationFinishedEvent", &LevelCompleteEffect::animationFinishedEvent)
      .Method("Show", &LevelCompleteEffect::Show);
}

void LevelCompleteEffect::Show() {
  Platform::Haptics::Of(GetWorld()).Play({80, 60, 80, 60, 200});
  // The sequence is not tied to the component: what it needs is copied now, as the scene set it.
  const std::string owner = Label();
  Detail::PanelSequence(owner, canvasGroup, Appear(owner, canvasGroup, levelCompleteParticle, GetWorld()),
                        kHoldMilliseconds, animationFinishedEvent)
      .Forget(GetWorld());
}

// The name and handles are taken by value so the coroutine keeps its own copies across its waits;
// world is a reference and must outlive the task.
Platform::Task LevelCompleteEffect::Appear(std::string owner, Platform::Ref<Platform::CanvasGroup> panel,
                                           Platform::Ref<Platform::ParticleSystem> particle, Platform::World& world) {
  Moxel::SoundManager* sound = Moxel::SoundManager::Instance();
  // Without a sound manager the task ends here, before the particles and the scale-in.
  if (!sound) throw std::runtime_error(owner + ": there is no sound manager to play " + kSoundName);
  sound->PlaySe(kSoundName);

  co_await Platform::EndOfFrame();
  Detail::Require(particle, owner, "levelCompleteParticle").Play();
  Platform::Transform& panelTransform = Detail::Require(panel, owner, "canvasGroup").GetTransform();
  // Awaited so the task completes only once the panel has reached its size, which is where the
  // hold begins.
  co_await Detail::RequireTweens(world, owner)
      .ScaleFrom(panelTransform, {0.001f, 0.001f, 0.001f}, kScaleSeconds, Platform::Ease::OutBack);
}

}  // namespace Game::UI
