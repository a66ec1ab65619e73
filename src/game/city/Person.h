#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

class Walkers;

/// Walks a pedestrian along its loop of way points; stops while the vacuum pulls it and resumes once
/// its animator is back in "Walk" with no transition running.
///
/// The walking itself is done by the world's Walkers for all pedestrians at once, right after the
/// every-frame hooks; while this component takes part, its run-time state lives there and the
/// accessors below read and write it.
class Person : public Platform::Behaviour {
 public:
  /// Walking. Cleared by the pull every frame, set again by the pedestrian itself.
  bool IsMoving() const;
  void SetIsMoving(bool moving);
  /// Walks the loop in decreasing point order.
  bool IsCounter() const;
  void SetIsCounter(bool counter);
  /// The loop; each pedestrian has its own list of the shared point transforms.
  const std::vector<Platform::Ref<Platform::Transform>>& Points() const { return points_; }
  void SetPoints(std::vector<Platform::Ref<Platform::Transform>> points);
  /// Index in Points of the point being walked to.
  int CurrentIdx() const;
  void SetCurrentIdx(int index);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  static void Describe(Platform::TypeBuilder<Person>& t);

 private:
  friend class Walkers;
  float Speed() const { return speed; }
  void SetSpeed(float s);
  /// Stopped: back in "Walk" with no transition running.
  bool ReadyToWalk() const;
  /// Logs once that the loop cannot be walked.
  void ReportNoPoint(int index, int count);
  void Join();
  void Leave();

  Platform::Ref<Platform::Animator> animator;
  float speed = 1.0f;
  bool isMoving_ = true;
  bool isCounter_ = false;
  int currentIdx_ = 0;
  std::vector<Platform::Ref<Platform::Transform>> points_;
  bool started_ = false;
  bool reported_ = false;
  Walkers* walkers_ = nullptr;  // set while taking part
  uint32_t slot_ = 0;
};

/// One step of a walker toward goal: moves by distance (in three dimensions) and faces the direction of
/// travel measured before the move. True when it has arrived (within 0.1). Inline: it is the body of
/// the walkers' loop.
inline bool StepToward(Platform::Transform& self, const Platform::Vector3& goal, float distance) {
  const Platform::Vector3 pos = self.Position();
  const Platform::Vector3 v = goal - pos;
  const float len = v.Magnitude();
  self.SetYawToward(v.x, v.z);
  if (len <= 1e-5f) return true;  // on the target: no direction to move in
  self.SetPosition(pos + v * (distance / len));
  // The move is along v, so what is left of it is |len - distance|: no second square root.
  return std::fabs(len - distance) <= 0.1f;
}
/// One step along a loop toward Points[CurrentIdx] (cars): moves, faces the direction of travel and
/// advances the index on arrival. False when the loop cannot be walked.
bool StepAlongLoop(Platform::Transform& self, const std::vector<Platform::Ref<Platform::Transform>>& points,
                   int& currentIdx, bool isCounter, float distance);
/// CurrentIdx ± 1 around a loop of count points.
int NextIndex(int currentIdx, bool isCounter, int count);

}  // namespace Game
