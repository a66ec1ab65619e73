#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/physics/RigidBody.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

/// Spins a prop about its local vertical axis at `speed` degrees per second.
class Fan : public Platform::Behaviour {
 public:
  void Update() override;
  float Rotation() const { return rotation; }
  // The turn is saved so that a running game's save turns on from where it was; the rotor's placement
  // has it for the hash already.
  static void Describe(Platform::TypeBuilder<Fan>& t) {
    t.Field("speed", &Fan::speed).Field("rotation", &Fan::rotation).Range(0, 360).LookOnly();
  }

 private:
  float speed = 0.0f;
  float rotation = 0.0f;  // kept in [0, 360)
};

}  // namespace Game

/// Starts one numbered animation: sets the animator parameter "animation_<animation_num>" once.
class Character_control : public Platform::Behaviour {
 public:
  int animation_num = 0;
  void Start() override;
  static void Describe(Platform::TypeBuilder<Character_control>& t) {
    t.Field("animation_num", &Character_control::animation_num).AtLeast(0);
  }

 private:
  Platform::Ref<Platform::Animator> animator;
};

/// Test controller: the mouse looks around, the movement axes drive the body through the physics.
class SimpleController : public Platform::Behaviour {
 public:
  float Speed = 0.0f;
  void Start() override;
  void OnRestore() override { Start(); }
  void FixedUpdate() override;
  void Update() override;
  static void Describe(Platform::TypeBuilder<SimpleController>& t) {
    t.Field("Speed", &SimpleController::Speed).AtLeast(0);
  }

 private:
  Platform::Ref<Platform::Transform> mainCamera;  // the object tagged "MainCamera"
  Platform::Ref<Platform::RigidBody> body;
};
