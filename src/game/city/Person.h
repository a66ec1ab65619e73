#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

/// Walks a pedestrian along its loop of way points; stops while the vacuum pulls it and resumes once
/// its animator is back in "Walk" with no transition running.
class Person : public Platform::Behaviour {
 public:
  /// Walking. Cleared by the pull every frame, set again by the pedestrian itself.
  bool IsMoving = true;
  /// Walks the loop in decreasing point order.
  bool IsCounter = false;
  /// The loop; each pedestrian has its own list of the shared point transforms.
  std::vector<Platform::Ref<Platform::Transform>> Points;
  /// Index in Points of the point being walked to.
  int CurrentIdx = 0;

  void Update() override;
  static void Describe(Platform::TypeBuilder<Person>& t);

 private:
  Platform::Ref<Platform::Animator> animator;
  float speed = 1.0f;
  bool reported_ = false;
};

/// One step along a loop toward Points[CurrentIdx] (shared by pedestrians and cars): moves, faces the
/// direction of travel and advances the index on arrival. False when the loop cannot be walked.
bool StepAlongLoop(Platform::Transform& self, const std::vector<Platform::Ref<Platform::Transform>>& points,
                   int& currentIdx, bool isCounter, float distance);
/// CurrentIdx ± 1 around a loop of count points.
int NextIndex(int currentIdx, bool isCounter, int count);

}  // namespace Game
