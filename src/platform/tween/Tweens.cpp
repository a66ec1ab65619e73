#include "platform/tween/Tweens.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/tween/TweenModule.h"

namespace Platform {

namespace Detail {

TweenAwaiter::~TweenAwaiter() {
  if (state_) std::erase(state_->waiters, this);
}

void TweenAwaiter::await_suspend(Task::Handle h) {
  continuation_ = TaskContinuation(h);
  state_->waiters.push_back(this);
}

void TweenAwaiter::Fire() { continuation_.Resume(); }

}  // namespace Detail

const Tween& Tween::OnComplete(std::function<void()> callback) const {
  if (!state_ || !callback) return *this;
  if (state_->notified) {
    if (state_->completed) callback();
  } else {
    state_->onComplete.push_back(std::move(callback));
  }
  return *this;
}

void Tween::Kill() const {
  if (state_ && !state_->done) state_->done = true;
}

// Pops and scale pulses start mid-play; with room for this many at once and reused states they do not
// allocate. A few states are made up front so even the first ones do not.
constexpr size_t kTypicalTweens = 32;
constexpr size_t kReadyStates = 8;

Tweens::Tweens() {
  active_.reserve(kTypicalTweens);
  finished_.reserve(kTypicalTweens);
  spare_.reserve(kTypicalTweens);
  for (size_t i = 0; i < kReadyStates; ++i) spare_.push_back(std::make_shared<Detail::TweenState>());
}

Tweens::~Tweens() {
  // Awaiters keep their state alive and are freed with their task frames; nothing resumes from here.
  for (auto& s : active_) s->onComplete.clear();
}

Tween Tweens::Add(std::shared_ptr<Detail::TweenState> state) {
  if (state->durationSeconds < 0.0f) state->durationSeconds = 0.0f;
  Apply(*state);
  active_.push_back(state);
  return Tween(std::move(state));
}

std::shared_ptr<Detail::TweenState> Tweens::NewState() {
  if (spare_.empty()) return std::make_shared<Detail::TweenState>();
  auto s = std::move(spare_.back());
  spare_.pop_back();
  return s;
}

Tween Tweens::ScaleFrom(Transform& transform, const Vector3& from, float durationSeconds, Ease ease) {
  auto s = NewState();
  s->kind = Detail::TweenState::Kind::Scale;
  s->transform = &transform;
  s->toScale = transform.LocalScale();
  for (auto& other : active_)
    if (!other->done && other->kind == Detail::TweenState::Kind::Scale && other->transform == &transform) {
      s->toScale = other->toScale;
      other->done = true;
    }
  s->fromScale = from;
  s->durationSeconds = durationSeconds;
  s->ease = ease;
  return Add(std::move(s));
}

Tween Tweens::FloatFrom(Object& target, const std::function<float()>& get, std::function<void(float)> set, float from,
                        float durationSeconds, Ease ease) {
  auto s = NewState();
  s->target = &target;
  s->set = std::move(set);
  s->from = from;
  s->to = get ? get() : 0.0f;
  s->durationSeconds = durationSeconds;
  s->ease = ease;
  return Add(std::move(s));
}

Tween Tweens::FloatTo(Object& target, const std::function<float()>& get, std::function<void(float)> set, float to,
                      float durationSeconds, Ease ease) {
  auto s = NewState();
  s->target = &target;
  s->set = std::move(set);
  s->from = get ? get() : 0.0f;
  s->to = to;
  s->durationSeconds = durationSeconds;
  s->ease = ease;
  return Add(std::move(s));
}

void Tweens::Apply(Detail::TweenState& s) {
  const float t = s.durationSeconds > 0.0f ? std::min(1.0f, s.elapsedSeconds / s.durationSeconds) : 1.0f;
  const float e = Evaluate(s.ease, t);
  if (s.kind == Detail::TweenState::Kind::Scale) {
    Transform* tr = s.transform.Get();
    if (!tr) {
      s.done = true;
      return;
    }
    tr->SetLocalScale(t >= 1.0f ? s.toScale : Vector3::LerpUnclamped(s.fromScale, s.toScale, e));
  } else {
    if (!s.target) {
      s.done = true;
      return;
    }
    if (s.set) s.set(t >= 1.0f ? s.to : s.from + (s.to - s.from) * e);
  }
}

void Tweens::Notify(Detail::TweenState& s) {
  s.notified = true;
  if (s.completed) {
    auto callbacks = std::move(s.onComplete);
    s.onComplete.clear();
    for (auto& cb : callbacks) cb();
  } else {
    s.onComplete.clear();
  }
  // A resumed task may end other awaiters of this tween (their destructors unhook them), so take one
  // at a time.
  while (!s.waiters.empty()) {
    Detail::TweenAwaiter* w = s.waiters.back();
    s.waiters.pop_back();
    w->Fire();
  }
}

void Tweens::RunPhase(FramePhase phase, float dt) {
  if (phase != FramePhase::Tweens) return;
  // Tweens started by callbacks below begin advancing next frame.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    Detail::TweenState& s = *active_[i];
    if (s.done) continue;
    s.elapsedSeconds += dt;
    // Frame deltas rarely add up exactly; snap so n frames of d finish a tween of n * d.
    if (s.elapsedSeconds + 1e-6f >= s.durationSeconds) s.elapsedSeconds = s.durationSeconds;
    Apply(s);
    if (!s.done && s.elapsedSeconds >= s.durationSeconds) {
      s.done = true;
      s.completed = true;
    }
  }
  finished_.clear();
  std::erase_if(active_, [this](std::shared_ptr<Detail::TweenState>& s) {
    if (!s->done) return false;
    finished_.push_back(std::move(s));
    return true;
  });
  for (auto& s : finished_) Notify(*s);
  for (auto& s : finished_)
    if (s.use_count() == 1) {
      // No handle or awaiter refers to it any more: keep it for the next tween.
      s->Reset();
      spare_.push_back(std::move(s));
    }
  finished_.clear();
}

Tweens& RegisterTweens(World& world) {
  Tweens* tweens = world.Get<Tweens>();
  if (!tweens) tweens = &world.AddSystem(std::make_unique<Tweens>());
  return *tweens;
}

}  // namespace Platform
