#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/draw/Pose.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Subject.h"

namespace Platform {

/// Limbs whose end can be pulled toward a goal in the IK pass.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

/// Where a layer's current state stands.
struct AnimatorStateInfo {
  const AnimatorState* state = nullptr;
  /// Seconds in the state divided by its length (grows past 1 for loops).
  float normalizedTime = 0.0f;
  bool IsName(std::string_view name) const { return state && state->name == name; }
  float Length() const { return state ? state->length : 0.0f; }
};

/// Plays the states of an animator controller and produces the pose of the humanoid. Advanced in the
/// frame's animation phase: states and transitions first, then, for layers with an IK pass, the
/// OnAnimatorIK hooks of this object's components and the IK observers, then the IK goals are applied.
class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  const AnimatorController* Controller() const { return controller.Get(); }
  /// Replaces the controller and starts its default states.
  void SetController(AnimatorController* c);
  /// Jumps to the state at once (no blend) on the layer; an unknown name is logged and ignored.
  void Play(std::string_view state, int layer = 0);
  const AnimatorStateInfo& GetCurrentAnimatorStateInfo(int layer = 0) const;
  /// The target state of the running transition (state null when none).
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  /// Boolean parameters; an unknown name is logged and ignored (reads give false).
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  /// IK goal in world space and its weight 0..1 (0: the animated pose, 1: the goal). Both persist.
  void SetIKPosition(AvatarIKGoal goal, const Vector3& worldPosition);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  Vector3 GetIKPosition(AvatarIKGoal goal) const { return ik_[Index(goal)].position; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return ik_[Index(goal)].weight; }
  /// Playback speed multiplier (1: real time).
  float Speed() const { return speed; }
  void SetSpeed(float s) { speed = s; }
  /// Joint positions of the humanoid in this object's space after the last update (IK included).
  const Pose& GetPose() const { return pose_; }
  /// World position of a joint of the last pose.
  Vector3 GetBoneWorldPosition(Bone bone) const;
  /// The IK pass of every IK layer, with the layer index (after the OnAnimatorIK hooks).
  Observable<int> OnAnimatorIKAsObservable();

  /// Advances states, transitions and the pose by dt seconds, then runs the IK pass.
  void Advance(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<Animator>& t);

 private:
  struct LayerRun {
    int current = 0;
    float time = 0.0f;
    int next = -1;
    float nextTime = 0.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
    AnimatorStateInfo info;
  };
  struct IkGoal {
    Vector3 position;
    float weight = 0.0f;
  };
  static size_t Index(AvatarIKGoal g) { return static_cast<size_t>(g); }
  void Reset();
  /// The controller is another one, or another version of it, than the one the layers were started from.
  bool Stale() const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  int ParameterIndex(std::string_view name) const;
  void StartTransition(LayerRun& run, const AnimatorTransition& t);
  void UpdateInfo(size_t layer);

  Ref<AnimatorController> controller;
  float speed = 1.0f;
  const AnimatorController* started_ = nullptr;
  uint32_t startedVersion_ = 0;
  std::vector<LayerRun> layers_;
  std::vector<std::string> paramNames_;
  std::vector<char> paramValues_;
  std::array<IkGoal, 4> ik_{};
  Pose pose_;
  Pose scratch_;
  std::unique_ptr<Subject<int>> ikSubject_;
};

}  // namespace Platform
