/*
 * Fills a world and a type registry with what the platform, game, sound, scatter and ads modules
 * register, then joins the renderer to the animators. The join is a function handed to the
 * renderer, which finds an object's animator and gives back its pose. Registration comes first and
 * joining last, both in one call to RegisterModules.
 */
#include "app/Modules.h"

#include "ads/AdsModule.h"
#include "game/ads/GameAdsModule.h"
#include "game/cameras/CamerasModule.h"
#include "game/city/CityModule.h"
#include "game/flow/FlowModule.h"
#include "game/suction/SuctionModule.h"
#include "game/ui/GameUiModule.h"
#include "platform/anim/AnimationModule.h"
#include "platform/anim/Animator.h"
#include "platform/app/AppModule.h"
#include "platform/particles/ParticlesModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/task/TaskModule.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/UiModule.h"
#include "scatter/ScatterModule.h"
#include "sound/SoundModule.h"

namespace App {

// One line per module.
void RegisterModules(Platform::World& world, Platform::TypeRegistry& types) {
  // Tasks and tweens take only the world; the modules after them also take the type registry.
  Platform::RegisterTasks(world);
  Platform::RegisterTweens(world);
  Platform::RegisterPhysics(world, types);
  Platform::RegisterAnimation(world, types);
  Game::RegisterFlow(world, types);
  Game::RegisterCity(world, types);
  Platform::RegisterRender(world, types);
  Platform::RegisterApp(world, types);
  Platform::RegisterUi(world, types);
  Platform::RegisterParticles(world, types);
  Game::RegisterSuction(world, types);
  Game::RegisterCameras(world, types);
  Game::RegisterGameUi(world, types);
  Moxel::RegisterSound(world, types);
  ObjectScatter::RegisterScatter(world, types);
  Moxel::RegisterAds(world, types);
  Game::RegisterGameAds(world, types);
  // Comes after the registrations because it looks the render system up in the world: with none
  // there, it sets no pose source and reports nothing.
  ConnectModules(world);
}

void ConnectModules(Platform::World& world) {
  // Humanoids are drawn in the pose their animator produced this frame.
  if (auto* render = world.Get<Platform::RenderSystem>())
    render->SetPoseSource([](const Platform::SceneObject& obj) -> const Platform::Pose* {
      // The result points at the animator's own pose, not at a copy, so it is good only while that
      // animator lives. Null tells the renderer that the object has no animator.
      auto* animator = obj.GetComponent<Platform::Animator>();
      return animator ? &animator->GetPose() : nullptr;
    });
}

}  // namespace App
