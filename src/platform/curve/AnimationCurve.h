#pragma once
#include <vector>

namespace Platform {

/// One key of a curve: time, value and the slopes arriving at and leaving the key.
struct Keyframe {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
  bool operator==(const Keyframe&) const = default;
};

/// Keyframed float curve: cubic Hermite between keys, clamped to the end values outside them.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// Zero slopes at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float v);
  float Evaluate(float t) const;
  const std::vector<Keyframe>& Keys() const { return keys_; }
  void SetKeys(std::vector<Keyframe> keys);
  bool operator==(const AnimationCurve&) const = default;

 private:
  std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace Platform
