/*
 * Describes the fields of a controller asset and checks each layer's data as it is read. The check
 * also resolves the state names in transitions and in the default state to indices, which Animator
 * then uses directly to pick states without looking names up each frame. ParameterNames gives
 * Animator the list from which it builds its parameter slots.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void AnimatorCondition::Describe(TypeBuilder<AnimatorCondition>& t) {
  t.Field("parameter", &AnimatorCondition::parameter).Field("value", &AnimatorCondition::value);
}

void AnimatorTransition::Describe(TypeBuilder<AnimatorTransition>& t) {
  t.Field("to", &AnimatorTransition::to)
      .Field("hasExitTime", &AnimatorTransition::hasExitTime)
      .Field("exitTime", &AnimatorTransition::exitTime)
      .AtLeast(0)
      .Field("conditions", &AnimatorTransition::conditions)
      .Field("duration", &AnimatorTransition::duration)
      .AtLeast(0);
}

void AnimatorState::Describe(TypeBuilder<AnimatorState>& t) {
  t.Field("name", &AnimatorState::name)
      .Field("motion", &AnimatorState::motion)
      .Field("length", &AnimatorState::length)
      .AtLeast(0.001f)
      .Field("loop", &AnimatorState::loop)
      .Field("transitions", &AnimatorState::transitions);
}

void AnimatorLayer::Describe(TypeBuilder<AnimatorLayer>& t) {
  t.Field("name", &AnimatorLayer::name)
      .Field("defaultState", &AnimatorLayer::defaultState)
      .Field("ikPass", &AnimatorLayer::ikPass)
      .Field("states", &AnimatorLayer::states);
}

int AnimatorLayer::Find(std::string_view state) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

namespace {
// Needs the whole state list to be filled, since a transition may name a state that comes later.
// The nested scopes follow the position in the data, so that a failure is reported at, for
// example, states, 2, transitions, 0, to.
void CheckStates(AnimatorLayer& v, ReadContext& ctx) {
  ReadContext::PointerScope states(ctx, "states");
  for (size_t i = 0; i < v.states.size(); ++i) {
    AnimatorState& s = v.states[i];
    ReadContext::PointerScope at(ctx, i);
    if (s.name.empty()) ctx.Fail("a state needs a name");
    // Find gives the first match, so a repeated name shows up as a different index: a second
    // "Walk" at 3 finds the one at 1. Unique names keep lookups unambiguous.
    if (v.Find(s.name) != static_cast<int>(i)) ctx.Fail("a second state named '" + s.name + "'");
    // Animator divides by the length. The negated comparison also catches NaN, which a plain test
    // for 0 or less would let through.
    if (!(s.length > 0.0f) || !std::isfinite(s.length)) {
      ReadContext::PointerScope f(ctx, "length");
      ctx.Fail("expected a length greater than 0 seconds");
    }
    ReadContext::PointerScope ts(ctx, "transitions");
    for (size_t k = 0; k < s.transitions.size(); ++k) {
      AnimatorTransition& t = s.transitions[k];
      ReadContext::PointerScope tk(ctx, k);
      t.toIndex = v.Find(t.to);
      if (t.toIndex < 0) {
        ReadContext::PointerScope f(ctx, "to");
        ctx.Fail("no state '" + t.to + "' in layer '" + v.name + "'");
      }
      // With neither gate the transition would be taken the first time it is tested, and its state
      // would be left at once.
      if (!t.hasExitTime && t.conditions.empty()) ctx.Fail("a transition needs an exit time or a condition");
      if (!(t.duration >= 0.0f)) {
        ReadContext::PointerScope f(ctx, "duration");
        ctx.Fail("expected a duration of 0 seconds or more");
      }
      for (size_t c = 0; c < t.conditions.size(); ++c)
        if (t.conditions[c].parameter.empty()) {
          ReadContext::PointerScope cs(ctx, "conditions");
          ReadContext::PointerScope ci(ctx, c);
          ctx.Fail("a condition needs a parameter");
        }
    }
  }
}
}  // namespace

void FieldTraits<AnimatorLayer>::Check(AnimatorLayer& v, ReadContext& ctx) {
  if (v.states.empty()) ctx.Fail("a layer needs at least one state");
  CheckStates(v, ctx);
  // An empty default state means the first one, which is why a layer must have at least one state.
  v.defaultIndex = 0;
  if (!v.defaultState.empty()) {
    v.defaultIndex = v.Find(v.defaultState);
    if (v.defaultIndex < 0) {
      ReadContext::PointerScope f(ctx, "defaultState");
      ctx.Fail("no state '" + v.defaultState + "' in layer '" + v.name + "'");
    }
  }
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& t) {
  t.Field("parameters", &AnimatorController::parameters).Field("layers", &AnimatorController::layers);
}

// Declared parameters come first, then names used only in conditions, in order of first use. With
// "walk" declared and conditions on "walk" and "wave" the result is "walk", "wave", so a parameter
// that only a condition mentions can still be set.
std::vector<std::string> AnimatorController::ParameterNames() const {
  std::vector<std::string> names = parameters;
  auto add = [&](const std::string& n) {
    if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  };
  for (const auto& l : layers)
    for (const auto& s : l.states)
      for (const auto& t : s.transitions)
        for (const auto& c : t.conditions) add(c.parameter);
  return names;
}

}  // namespace Platform
