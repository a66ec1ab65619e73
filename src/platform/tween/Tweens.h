#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/System.h"
#include "platform/tween/Tween.h"

namespace Platform {

class World;

/// Advances tweens at FramePhase::Tweens with the frame's scaled delta; tweens that end there complete
/// their callbacks and awaiters in the same phase. A tween whose target is destroyed stops quietly.
class Tweens : public System {
 public:
  Tweens();
  ~Tweens() override;

  /// Sets the local scale to from now and eases it back to the current local scale over durationSeconds.
  /// A newer scale tween on the same transform replaces a running one and eases back to that one's end
  /// scale (not to the half-way scale it left), so overlapping pops never leave an object shrunk.
  Tween ScaleFrom(Transform& transform, const Vector3& from, float durationSeconds, Ease ease);
  /// Sets a float to from now and eases it back to its current value (read through get) over
  /// durationSeconds; set is called only while target is alive.
  Tween FloatFrom(Object& target, const std::function<float()>& get, std::function<void(float)> set, float from,
                  float durationSeconds, Ease ease);
  /// Eases a float from its current value to to over durationSeconds.
  Tween FloatTo(Object& target, const std::function<float()>& get, std::function<void(float)> set, float to,
                float durationSeconds, Ease ease);
  /// Tweens still advancing.
  size_t ActiveCount() const { return active_.size(); }

  void RunPhase(FramePhase phase, float dt) override;

 private:
  Tween Add(std::shared_ptr<Detail::TweenState> state);
  /// A fresh state, reused from a finished tween nobody holds any more when there is one.
  std::shared_ptr<Detail::TweenState> NewState();
  static void Apply(Detail::TweenState& s);
  static void Notify(Detail::TweenState& s);
  std::vector<std::shared_ptr<Detail::TweenState>> active_, finished_, spare_;
};

}  // namespace Platform
