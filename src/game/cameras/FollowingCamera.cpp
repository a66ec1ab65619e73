/*
 * Eases the camera toward a target each frame while holding a fixed offset to it. SetTarget
 * measures the offset as target minus camera, so Update subtracts it again to find the goal.
 */
#include "game/cameras/FollowingCamera.h"

#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

void FollowingCamera::Describe(Platform::TypeBuilder<FollowingCamera>& t) {
  t.Field("smoothTime", &FollowingCamera::smoothTime)
      .Method("SetTarget", &FollowingCamera::SetTarget)
      .Method("Reset", &FollowingCamera::Reset);
}

void FollowingCamera::Awake() { originalPos = GetTransform().Position(); }

void FollowingCamera::SetTarget(Platform::SceneObject* obj) {
  // A response may pass an object that is already gone; following nothing is the sound reading.
  if (!obj) {
    target.Reset();
    return;
  }
  target = &obj->GetTransform();
  // With the target at x 10 and the camera at x 4 the offset is 6; once the target reaches 15, the
  // goal is 9.
  offset = target->Position() - GetTransform().Position();
}

void FollowingCamera::Reset() {
  GetTransform().SetPosition(originalPos);
  // SmoothDamp carries its speed from frame to frame in this field, so a leftover value would push
  // the camera on after the reset.
  velocity = {};
}

void FollowingCamera::Update() {
  Platform::Transform* t = target.Get();
  if (!t) return;
  const Platform::Vector3 goal = t->Position() - offset;
  Platform::Transform& self = GetTransform();
  self.SetPosition(Platform::Vector3::SmoothDamp(self.Position(), goal, velocity, smoothTime,
                                                 GetWorld().GetTime().DeltaTime()));
}

}  // namespace Game
