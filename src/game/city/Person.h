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

/// The arithmetic of one walker's step from pos toward goal by distance: the new position, the yaw of
/// the direction of travel measured before the move, and whether it has arrived (within 0.1). The move
/// is three-dimensional, so way points at other heights are followed. Selections only, so that a loop
/// over many walkers runs several at a time.
struct Step {
  Platform::Vector3 position;
  Platform::Quaternion yaw;
  bool moved;
  bool arrived;
};
inline Step StepMath(const Platform::Vector3& pos, const Platform::Vector3& goal, float distance) {
  const Platform::Vector3 v = goal - pos;
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  const bool moved = len > 1e-5f;  // on the target there is no direction to move in
  const float k = distance / (moved ? len : 1.0f);
  Step s;
  s.position = {moved ? pos.x + v.x * k : pos.x, moved ? pos.y + v.y * k : pos.y, moved ? pos.z + v.z * k : pos.z};
  s.yaw = Platform::Quaternion::YawToward(v.x, v.z);
  s.moved = moved;
  // The move is along v, so what is left of it is |len - distance|: no second square root.
  s.arrived = !moved | (std::fabs(len - distance) <= 0.1f);
  return s;
}

/// One step of a walker toward goal (see StepMath), applied to its transform. True on arrival.
inline bool StepToward(Platform::Transform& self, const Platform::Vector3& goal, float distance) {
  const Step s = StepMath(self.Position(), goal, distance);
  self.SetYawRotation(s.yaw);
  if (s.moved) self.SetPosition(s.position);
  return s.arrived;
}
/// One step along a loop toward Points[CurrentIdx] (cars): moves, faces the direction of travel and
/// advances the index on arrival. False when the loop cannot be walked.
bool StepAlongLoop(Platform::Transform& self, const std::vector<Platform::Ref<Platform::Transform>>& points,
                   int& currentIdx, bool isCounter, float distance);
/// CurrentIdx ± 1 around a loop of count points.
int NextIndex(int currentIdx, bool isCounter, int count);

}  // namespace Game
