#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

/// The procedural movements a state can show on the humanoid pose.
enum class Motion { Idle, Walk, Down, Lay, Up, Wave, Dance, Jump };

/// A boolean parameter that must hold `value` for a transition to fire.
struct AnimatorCondition {
  std::string parameter;
  bool value = true;
  bool operator==(const AnimatorCondition&) const = default;
  static void Describe(TypeBuilder<AnimatorCondition>& t);
};

/// Leaves a state for `to`, when its normalised time reaches `exitTime` (if `hasExitTime`) and every
/// condition holds, blending over `duration` seconds.
struct AnimatorTransition {
  std::string to;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  std::vector<AnimatorCondition> conditions;
  float duration = 0.25f;
  int toIndex = -1;  // resolved when read
  static void Describe(TypeBuilder<AnimatorTransition>& t);
};

/// A named state: a motion of `length` seconds, looping or held on its last frame.
struct AnimatorState {
  std::string name;
  Motion motion = Motion::Idle;
  float length = 1.0f;
  bool loop = true;
  std::vector<AnimatorTransition> transitions;
  static void Describe(TypeBuilder<AnimatorState>& t);
};

/// A state machine; layer 0 drives the pose, `ikPass` layers run the IK pass after the update.
struct AnimatorLayer {
  std::string name = "Base";
  std::string defaultState;  // empty: the first state
  bool ikPass = false;
  std::vector<AnimatorState> states;
  int defaultIndex = 0;  // resolved when read
  static void Describe(TypeBuilder<AnimatorLayer>& t);
  int Find(std::string_view state) const;
};

/// A layer is checked once read: states present, unique and of positive length, the default state and
/// every transition target naming a state of the layer, every transition with a way to fire.
template <>
struct FieldTraits<AnimatorLayer> {
  static void Check(AnimatorLayer& layer, ReadContext& ctx);
};

/// Animator controller asset (resources/Animators/<Name>.asset.json): boolean parameters and layers of
/// states. Parameters named by conditions exist even when not listed.
class AnimatorController : public Asset {
 public:
  const std::vector<AnimatorLayer>& Layers() const { return layers; }
  /// Every parameter: the listed ones, then those only named by conditions, each once.
  std::vector<std::string> ParameterNames() const;
  static void Describe(TypeBuilder<AnimatorController>& t);
  /// Grows with every hot reload: animators playing an older version start it again.
  uint32_t Version() const { return version_; }
  void OnReloaded() override { ++version_; }

 private:
  uint32_t version_ = 0;
  std::vector<std::string> parameters;
  std::vector<AnimatorLayer> layers;
};

}  // namespace Platform
