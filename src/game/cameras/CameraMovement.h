#pragma once
#include "platform/core/Component.h"

namespace Platform {
template <class T>
class TypeBuilder;
}

/// Free development camera, active only while Left Alt is held: left mouse looks around, middle mouse
/// pans, right mouse and the scroll wheel move along the view direction.
class CameraMovement : public Platform::Behaviour {
 public:
  static void Describe(Platform::TypeBuilder<CameraMovement>& t);
  void Start() override;
  void Update() override;

 private:
  float lookSpeedH = 2.0f;
  float lookSpeedV = 2.0f;
  float zoomSpeed = 2.0f;
  float dragSpeed = 3.0f;
  float yaw = 0.0f;
  float pitch = 0.0f;
};
