/*
 * Gives scene objects a steady spin, one numbered animation, and a movement and look control. Each
 * Start looks up its references once, and code that uses them does nothing when they are null. The
 * controller's FixedUpdate sets the body's velocity, while its Update turns the object and tilts
 * the camera.
 */
#include "game/city/Props.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/World.h"

namespace Game {

void Fan::Update() {
  // fmod keeps the sign of its first operand, so a backward spin can go below zero: 5 - 20 leaves
  // -15, which becomes 345.
  float r = std::fmod(rotation + speed * GetWorld().GetTime().DeltaTime(), 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r = 0.0f;  // -tiny + 360 rounds up to 360
  rotation = r;
  const Platform::Vector3 e = GetTransform().LocalEulerAngles();
  GetTransform().SetLocalEulerAngles({e.x, rotation, e.z});
}

}  // namespace Game

namespace {
std::string Text(const Platform::Quaternion& q) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w);
  return buf;
}
}  // namespace

void Character_control::Start() {
  animator = GetComponent<Platform::Animator>();
  if (Platform::Animator* a = animator.Get()) a->SetBool("animation_" + std::to_string(animation_num), true);
}

void SimpleController::Start() {
  if (Platform::SceneObject* cam = GetWorld().FindWithTag("MainCamera")) mainCamera = &cam->GetTransform();
  body = GetComponent<Platform::RigidBody>();
}

void SimpleController::FixedUpdate() {
  Platform::RigidBody* rb = body.Get();
  if (!rb) return;
  const Platform::Input& input = GetWorld().GetInput();
  const float vertical = input.GetAxis("Vertical");
  float v = vertical * Speed;
  if (vertical < 0.0f) v *= 0.5f;
  if (input.GetKey(Platform::Key::LeftShift)) v *= 2.0f;
  Platform::Transform& t = GetTransform();
  // Replaces the whole velocity, so nothing carries over from the step before; the sideways part
  // added next is a quarter of Speed per unit of axis.
  rb->SetVelocity(t.Forward() * v);
  rb->SetVelocity(rb->Velocity() + t.Right() * (input.GetAxis("Horizontal") * 0.5f) * Speed * 0.5f);
}

void SimpleController::Update() {
  const Platform::Input& input = GetWorld().GetInput();
  const float dt = GetWorld().GetTime().DeltaTime();
  const float mouseX = input.GetAxis("Mouse X");
  if (mouseX != 0.0f) GetTransform().Rotate({0.0f, mouseX * 150.0f * dt, 0.0f});
  const float mouseY = input.GetAxis("Mouse Y");
  Platform::Transform* cam = mainCamera.Get();
  if (mouseY == 0.0f || !cam) return;
  Platform::Quaternion q = cam->LocalRotation();
  // The clamp below includes both limits, so a value of exactly 0.35 passes this test and can
  // still be tilted back.
  if (q.x < -0.35f || q.x > 0.35f) return;
  q.x = std::clamp(q.x + mouseY * -3.0f * dt, -0.35f, 0.35f);
  GetWorld().GetLog().Info("CamRote = " + Text(q));
  cam->SetLocalRotation(q);
  GetWorld().GetLog().Info("MainCamera.transform.localRotation = " + Text(cam->LocalRotation()));
}
