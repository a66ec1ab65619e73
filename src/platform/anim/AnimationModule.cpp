/*
 * Makes the animator's types known to the type registry, from the motion enum and the nested parts
 * of a controller up to the controller asset and the component, and gives the world the system
 * that advances animators.
 */
#include "platform/anim/AnimationModule.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

void RegisterAnimation(World& world, TypeRegistry& types) {
  types.Enum<Motion>(
      "Platform::Motion",
      {{"Idle", 0}, {"Walk", 1}, {"Down", 2}, {"Lay", 3}, {"Up", 4}, {"Wave", 5}, {"Dance", 6}, {"Jump", 7}});
  types.Struct<AnimatorCondition>("Platform::AnimatorCondition");
  types.Struct<AnimatorTransition>("Platform::AnimatorTransition");
  types.Struct<AnimatorState>("Platform::AnimatorState");
  types.Struct<AnimatorLayer>("Platform::AnimatorLayer");
  types.Asset<AnimatorController>("Platform::AnimatorController");
  types.Component<Animator>("Platform::Animator");
  // An Animation system already in the world is kept, so a repeated call adds no second one.
  if (!world.Get<Animation>()) world.AddSystem(std::make_unique<Animation>());
}

}  // namespace Platform
