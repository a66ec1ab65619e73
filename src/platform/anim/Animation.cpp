/*
 * Keeps a list of the enabled animators and advances each once per animation phase; removals made
 * during the pass leave a hole, so the indices stay valid.
 */
#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/anim/Animator.h"

namespace Platform {

void Animation::Add(Animator& a) {
  if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) animators_.push_back(&a);
}

void Animation::Remove(Animator& a) {
  auto it = std::find(animators_.begin(), animators_.end(), &a);
  if (it == animators_.end()) return;
  if (iterating_) {
    *it = nullptr;  // IK hooks may disable animators; compacted after the pass
    holes_ = true;
  } else {
    animators_.erase(it);
  }
}

void Animation::RunPhase(FramePhase phase, float dt) {
  if (phase != FramePhase::Animation) return;
  iterating_ = true;
  // The count is taken up front, so an animator added during the pass first advances in the next
  // one.
  const size_t n = animators_.size();
  for (size_t i = 0; i < n; ++i)
    if (Animator* a = animators_[i]) a->Advance(dt);
  iterating_ = false;
  if (holes_) {
    std::erase(animators_, nullptr);
    holes_ = false;
  }
}

}  // namespace Platform
