#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace Platform {
template <class T>
class TypeBuilder;
class Transform;
}  // namespace Platform

namespace Game {

/// Follows a target smoothly, keeping the placement relative to it that the camera had when the target
/// was set.
class FollowingCamera : public Platform::Behaviour {
 public:
  static void Describe(Platform::TypeBuilder<FollowingCamera>& t);

  /// Takes obj as the target and keeps the current offset to it; a null object clears the target.
  void SetTarget(Platform::SceneObject* obj);
  /// Puts the camera back where it was created and stops its motion; target and offset stay.
  void Reset();

  void Awake() override;
  void Update() override;

 private:
  float smoothTime = 0.05f;
  Platform::Vector3 originalPos;
  Platform::Vector3 offset;
  Platform::Ref<Platform::Transform> target;
  Platform::Vector3 velocity;
};

}  // namespace Game
