/*
 * Runs the win sequence as a coroutine started by Show and left to finish by itself. It works on
 * copies of the component's references, so it can outlast the component, and it checks the panel
 * again after each wait before touching it.
 */
#include "game/ui/LevelCompleteEffect.h"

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

void LevelCompleteEffect::Show() { Sequence(this).Forget(GetWorld()); }

// Static, with the component passed as a reference; self is read only before the first wait.
Platform::Task LevelCompleteEffect::Sequence(Platform::Ref<LevelCompleteEffect> self) {
  // The sequence is not tied to the component: what it needs is copied now, as the scene set it.
  Platform::World& world = self->GetWorld();
  const std::string owner = "LevelCompleteEffect on '" + self->GetSceneObject().Name() + "'";
  const Platform::Ref<Platform::CanvasGroup> panel = self->canvasGroup;
  const Platform::Ref<Platform::ParticleSystem> particle = self->levelCompleteParticle;
  const Platform::Response<> finished = self->animationFinishedEvent;

  Detail::Require(panel, owner, "canvasGroup").GetSceneObject().SetActive(true);
  Moxel::SoundManager* sound = Moxel::SoundManager::Instance();
  // Thrown inside the task, this ends the sequence before the particles, the scale-in and the
  // finished response.
  if (!sound) throw std::runtime_error(owner + ": there is no sound manager to play " + kSoundName);
  sound->PlaySe(kSoundName);

  // Everything above runs within the call to Show; the particles and the scale-in wait for the
  // frame to end.
  co_await Platform::EndOfFrame();
  Detail::Require(particle, owner, "levelCompleteParticle").Play();
  Platform::Transform& panelTransform = Detail::Require(panel, owner, "canvasGroup").GetTransform();
  co_await Detail::RequireTweens(world, owner)
      .ScaleFrom(panelTransform, {0.001f, 0.001f, 0.001f}, kScaleSeconds, Platform::Ease::OutBack);

  // Given in milliseconds, while the scale-in is in seconds: 0.25 s plus 1500 ms keeps the panel
  // up about 1.75 seconds.
  co_await Platform::Delay(kHoldMilliseconds);
  Detail::Require(panel, owner, "canvasGroup").GetSceneObject().SetActive(false);
  finished.Invoke();
}

}  // namespace Game::UI
