/*
 * Runs a controller's state machines and turns them into a humanoid pose. Each layer has its own
 * LayerRun with the current state, its time and, during a blend, the next state. Reset builds
 * these runs and the parameter values from the controller; Advance moves them on, samples the
 * pose, calls the IK hooks and then bends the limbs toward their goals. The runs hold indices and
 * pointers into the controller they were started from, so the code that uses them first checks
 * Stale, and either restarts or reports no state.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/anim/internal/PoseLibrary.h"
#include "platform/core/World.h"

namespace Platform {

namespace {
const AnimatorStateInfo kNoState{};

// Maps time in a state to the position in its motion. With length 2 and time 5 the ratio is 2.5: a
// looping state gives 0.5, any other holds its end at 1.
float Phase(const AnimatorState& s, float time) {
  const float n = time / s.length;
  return s.loop ? n - std::floor(n) : std::min(n, 1.0f);
}
}  // namespace

Animator::Animator() : pose_(PoseLibrary::RestPose()), scratch_(pose_) {}
Animator::~Animator() = default;

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller).Field("speed", &Animator::speed).AtLeast(0);
}

void Animator::Awake() { Reset(); }

void Animator::OnEnable() {
  // The system keeps plain pointers to its animators, so what is added here has to be removed in
  // OnDisable.
  if (auto* a = GetWorld().Get<Animation>()) a->Add(*this);
}

void Animator::OnDisable() {
  if (auto* a = GetWorld().Get<Animation>()) a->Remove(*this);
}

void Animator::SetController(AnimatorController* c) {
  controller = c;
  // The reset is unconditional: setting the same controller again also restarts its states and
  // clears its parameters.
  Reset();
}

// Drops running blends and sets all parameters back to false. Speed, IK goals and IK weights are
// kept, and without a controller the last pose stays.
void Animator::Reset() {
  const AnimatorController* c = controller.Get();
  started_ = c;
  startedVersion_ = c ? c->Version() : 0;
  layers_.clear();
  paramNames_.clear();
  paramValues_.clear();
  if (!c) return;
  layers_.resize(c->Layers().size());
  for (size_t i = 0; i < layers_.size(); ++i) {
    layers_[i].current = c->Layers()[i].defaultIndex;
    UpdateInfo(i);
  }
  paramNames_ = c->ParameterNames();
  paramValues_.assign(paramNames_.size(), 0);
  // Samples the default state at its start, so the pose already fits the controller before the
  // first Advance.
  if (!layers_.empty()) {
    const AnimatorState& s = c->Layers()[0].states[static_cast<size_t>(layers_[0].current)];
    PoseLibrary::Sample(s.motion, 0.0f, pose_);
  }
}

// Has to follow each change of a run's state or time, because the info handed to callers is
// stored, not computed on request. The state pointer refers into the started controller.
void Animator::UpdateInfo(size_t layer) {
  LayerRun& run = layers_[layer];
  const AnimatorState& s = started_->Layers()[layer].states[static_cast<size_t>(run.current)];
  run.info.state = &s;
  run.info.normalizedTime = run.time / s.length;
}

bool Animator::Stale() const {
  const AnimatorController* c = controller.Get();
  return c != started_ || (c && c->Version() != startedVersion_);
}

void Animator::Play(std::string_view state, int layer) {
  const AnimatorController* c = controller.Get();
  // Restarting first keeps layers_ in step with the controller that the state name is looked up in
  // below. Without a controller there are no layers, and the call ends in the error.
  if (Stale()) Reset();
  if (!c || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) {
    GetWorld().GetLog().Error(Label() + ": no layer " + std::to_string(layer) + " to play '" + std::string(state) +
                              "'");
    return;
  }
  const int index = c->Layers()[static_cast<size_t>(layer)].Find(state);
  if (index < 0) {
    GetWorld().GetLog().Error(Label() + ": no state '" + std::string(state) + "' in " +
                              (c->Path().empty() ? std::string("its controller") : c->Path()));
    return;
  }
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  run.current = index;
  run.time = 0.0f;
  run.next = -1;
  UpdateInfo(static_cast<size_t>(layer));
}

// What was started from a controller that changed since (a hot reload) is not read: the next Advance, Play
// or SetBool starts the new one.
const AnimatorStateInfo& Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (Stale() || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return kNoState;
  return layers_[static_cast<size_t>(layer)].info;
}

// Returned by value because a run stores info for its current state only; the target's normalized
// time is worked out here.
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (Stale() || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return {};
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (run.next < 0) return {};
  const AnimatorState& s = started_->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(run.next)];
  return {&s, run.nextTime / s.length};
}

bool Animator::IsInTransition(int layer) const {
  return !Stale() && layer >= 0 && static_cast<size_t>(layer) < layers_.size() &&
         layers_[static_cast<size_t>(layer)].next >= 0;
}

int Animator::ParameterIndex(std::string_view name) const {
  for (size_t i = 0; i < paramNames_.size(); ++i)
    if (paramNames_[i] == name) return static_cast<int>(i);
  return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Stale()) Reset();
  const int i = ParameterIndex(name);
  if (i < 0) {
    GetWorld().GetLog().Error(Label() + ": no parameter '" + std::string(name) + "'");
    return;
  }
  paramValues_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = ParameterIndex(name);
  return i >= 0 && paramValues_[static_cast<size_t>(i)] != 0;
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& worldPosition) {
  ik_[Index(goal)].position = worldPosition;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  ik_[Index(goal)].weight = weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight);
}

Vector3 Animator::GetBoneWorldPosition(Bone bone) const { return GetTransform().TransformPoint(pose_[bone]); }

Observable<int> Animator::OnAnimatorIKAsObservable() {
  if (!ikSubject_) ikSubject_ = std::make_unique<Subject<int>>();
  return ikSubject_->AsObservable();
}

// All conditions must match. An empty list holds, which leaves the exit time as the only gate, and
// an unknown parameter counts as false.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    const int i = ParameterIndex(c.parameter);
    const bool v = i >= 0 && paramValues_[static_cast<size_t>(i)] != 0;
    if (v != c.value) return false;
  }
  return true;
}

// A duration of 0 or less switches at once; otherwise the current state stays current and the
// target runs beside it until Advance ends the blend.
void Animator::StartTransition(LayerRun& run, const AnimatorTransition& t) {
  if (t.duration <= 0.0f) {
    run.current = t.toIndex;
    run.time = 0.0f;
    run.next = -1;
    return;
  }
  run.next = t.toIndex;
  run.nextTime = 0.0f;
  run.elapsed = 0.0f;
  run.duration = t.duration;
}

void Animator::Advance(float dt) {
  if (Stale()) Reset();
  const AnimatorController* c = started_;
  if (!c) return;
  // Speed scales blends as well as states: at speed 2 a blend of 0.4 seconds takes 0.2.
  const float step = dt * speed;
  for (size_t i = 0; i < layers_.size(); ++i) {
    LayerRun& run = layers_[i];
    const AnimatorLayer& layer = c->Layers()[i];
    run.time += step;
    if (run.next >= 0) {
      run.nextTime += step;
      run.elapsed += step;
      if (run.elapsed >= run.duration) {
        run.current = run.next;
        // The target keeps the time it gathered while blending, so its motion does not jump back
        // to the start.
        run.time = run.nextTime;
        run.next = -1;
      }
    }
    // Transitions are tested only outside a blend, but a blend that ended just above lets the new
    // state's transitions be tested in the same step. The first match in list order wins, and a
    // layer starts at most one per step.
    if (run.next < 0) {
      const AnimatorState& s = layer.states[static_cast<size_t>(run.current)];
      // Not wrapped for loops, so an exit time of 2.5 on a looping state of 2 seconds is reached
      // after 5 seconds.
      const float norm = run.time / s.length;
      for (const auto& t : s.transitions) {
        if (t.hasExitTime && norm < t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        StartTransition(run, t);
        break;
      }
    }
    UpdateInfo(i);
  }
  // Only layer 0 shapes the pose; further layers run their states and may add an IK pass.
  if (!layers_.empty()) {
    const LayerRun& run = layers_[0];
    const AnimatorLayer& layer = c->Layers()[0];
    const AnimatorState& s = layer.states[static_cast<size_t>(run.current)];
    PoseLibrary::Sample(s.motion, Phase(s, run.time), pose_);
    if (run.next >= 0) {
      const AnimatorState& n = layer.states[static_cast<size_t>(run.next)];
      PoseLibrary::Sample(n.motion, Phase(n, run.nextTime), scratch_);
      // The blend weight is the elapsed share: 0.05 of 0.2 seconds gives 0.25.
      PoseLibrary::Blend(pose_, scratch_, run.duration > 0.0f ? run.elapsed / run.duration : 1.0f, pose_);
    }
  }
  bool anyIk = false;
  for (size_t i = 0; i < layers_.size(); ++i) {
    if (!c->Layers()[i].ikPass) continue;
    anyIk = true;
    const int index = static_cast<int>(i);
    const auto& list = GetSceneObject().Components();
    const size_t n = list.size();
    // Hooks may change the component list. Components appended during the pass wait for the next
    // one, and the second test stops at the end of a list that shrank.
    for (size_t k = 0; k < n && k < list.size(); ++k) {
      Component* comp = list[k].get();
      if (comp && comp->IsAlive() && comp->IsActiveAndEnabled()) comp->OnAnimatorIK(index);
    }
    // A hook or an observer may destroy this animator, so the pass ends before its state is used
    // further.
    if (!IsAlive()) return;
    if (ikSubject_) ikSubject_->OnNext(index);
    if (!IsAlive()) return;
  }
  if (!anyIk) return;
  const Transform& t = GetTransform();
  struct Limb {
    AvatarIKGoal goal;
    Bone root, mid, end;
  };
  static constexpr Limb kLimbs[] = {{AvatarIKGoal::LeftFoot, Bone::LeftHip, Bone::LeftKnee, Bone::LeftFoot},
                                    {AvatarIKGoal::RightFoot, Bone::RightHip, Bone::RightKnee, Bone::RightFoot},
                                    {AvatarIKGoal::LeftHand, Bone::LeftShoulder, Bone::LeftElbow, Bone::LeftHand},
                                    {AvatarIKGoal::RightHand, Bone::RightShoulder, Bone::RightElbow, Bone::RightHand}};
  for (const Limb& l : kLimbs) {
    const IkGoal& g = ik_[Index(l.goal)];
    if (g.weight <= 0.0f) continue;
    // Goals are kept in world space but the pose is in object space, so the goal is converted with
    // the transform as it stands after the hooks.
    PoseLibrary::SolveLimb(pose_, l.root, l.mid, l.end, t.InverseTransformPoint(g.position), g.weight);
  }
}

}  // namespace Platform
