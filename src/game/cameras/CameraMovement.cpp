/*
 * Takes the starting angles from the transform once, then turns mouse input into rotation and
 * movement while the modifier key is held. Yaw and pitch are running sums from which each look
 * step rebuilds the whole rotation, with roll fixed at zero.
 */
#include "game/cameras/CameraMovement.h"

#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"

using Platform::Key;
using Platform::Vector3;

void CameraMovement::Describe(Platform::TypeBuilder<CameraMovement>& t) {
  t.Field("lookSpeedH", &CameraMovement::lookSpeedH)
      .AtLeast(0)
      .Field("lookSpeedV", &CameraMovement::lookSpeedV)
      .AtLeast(0)
      .Field("zoomSpeed", &CameraMovement::zoomSpeed)
      .AtLeast(0)
      .Field("dragSpeed", &CameraMovement::dragSpeed)
      .AtLeast(0);
}

void CameraMovement::Start() {
  const Vector3 e = GetTransform().EulerAngles();
  yaw = e.y;
  pitch = e.x;
}

void CameraMovement::Update() {
  const Platform::Input& in = GetWorld().GetInput();
  if (!in.GetKey(Key::LeftAlt)) return;
  Platform::Transform& t = GetTransform();
  const float mouseX = in.GetAxis("Mouse X");
  const float mouseY = in.GetAxis("Mouse Y");
  if (in.GetMouseButton(0)) {
    yaw += lookSpeedH * mouseX;
    // Subtracted, so a positive mouseY lowers the pitch: from 10, with lookSpeedV 2 and mouseY 1,
    // it becomes 8.
    pitch -= lookSpeedV * mouseY;
    t.SetEulerAngles({pitch, yaw, 0.0f});
  }
  if (in.GetMouseButton(2)) {
    const float dt = GetWorld().GetTime().DeltaTime();
    t.Translate({-mouseX * dt * dragSpeed, -mouseY * dt * dragSpeed, 0.0f});
  }
  if (in.GetMouseButton(1)) t.Translate({0.0f, 0.0f, mouseX * zoomSpeed * 0.07f});
  t.Translate({0.0f, 0.0f, in.GetAxis("Mouse ScrollWheel") * zoomSpeed});
}
