#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/System.h"

namespace Platform {

class Animator;

/// Advances every running animator once per frame, in the animation phase.
class Animation : public System {
 public:
  void RunPhase(FramePhase phase, float dt) override;
  size_t AnimatorCount() const { return animators_.size(); }

 private:
  friend class Animator;
  void Add(Animator& a);
  void Remove(Animator& a);
  std::vector<Animator*> animators_;
  bool iterating_ = false;
  bool holes_ = false;
};

}  // namespace Platform
