#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/city/Walkers.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

/// Walks a pedestrian along its loop of way points; stops while the vacuum pulls it and resumes once
/// its animator is back in "Walk" with no transition running.
///
/// The walking itself is done by the world's Walkers for all pedestrians at once, right after the
/// every-frame hooks. The run-time state below (moving, direction, index, speed) lives in the Walkers'
/// table only; this component holds its slot there (see Walkers for when rows come and go).
class Person : public Platform::Behaviour {
 public:
  ~Person() override;

  /// Walking. Cleared by the pull every frame, set again by the pedestrian itself.
  bool IsMoving() const { return State().isMoving; }
  void SetIsMoving(bool moving) { Rows().SetFlag(slot, Walkers::kMoving, moving); }
  /// Walks the loop in decreasing point order.
  bool IsCounter() const { return State().isCounter; }
  void SetIsCounter(bool counter) { Rows().SetFlag(slot, Walkers::kCounter, counter); }
  /// The loop; each pedestrian has its own list of the shared point transforms.
  const std::vector<Platform::Ref<Platform::Transform>>& Points() const { return points; }
  void SetPoints(std::vector<Platform::Ref<Platform::Transform>> loop);
  /// Index in Points of the point being walked to.
  int CurrentIdx() const { return State().currentIdx; }
  void SetCurrentIdx(int index) { Rows().SetIndex(slot, index); }

  void Start() override;
  void OnRestore() override { Start(); }
  void OnEnable() override;
  void OnDisable() override;
  static void Describe(Platform::TypeBuilder<Person>& t);

 private:
  friend class Walkers;
  float Speed() const { return State().speed; }
  void SetSpeed(float s) { Rows().speeds[slot] = s; }
  /// The state: the row in the table, or the defaults of a new Person while there is none.
  Walkers::Walker State() const;
  /// The table, with this Person's row in it (added parked on first use).
  Walkers& Rows();
  /// Stopped: back in "Walk" with no transition running.
  bool ReadyToWalk() const;
  /// Logs once that the loop cannot be walked.
  void ReportNoPoint(int index, int count);
  void Join();
  void Leave();

  Platform::Ref<Platform::Animator> animator;
  std::vector<Platform::Ref<Platform::Transform>> points;
  bool started = false;
  bool reported = false;
  Walkers* walkers = nullptr;  // set while this has a row
  uint32_t slot = 0;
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
