#pragma once
#include "game/city/WayPoints.h"
#include "platform/core/Component.h"

namespace Game {

/// Drives a car along its loop of way points, never stopping.
class Car : public Platform::Behaviour {
 public:
  /// Drives the loop in decreasing point order.
  bool IsCounter = false;
  /// Nothing reads it; kept for symmetry with pedestrians.
  bool IsMoving = true;
  /// The loop, filled in the scene (at least one point).
  WayPoints Points;
  /// Index of the point being driven to, set in the scene.
  int CurrentIdx = 0;

  void Update() override;
  static void Describe(Platform::TypeBuilder<Car>& t);

 private:
  float speed = 1.0f;
  bool reported = false;
};

}  // namespace Game
