#pragma once
#include <cstdint>
#include <string>

#include "platform/core/LayerMask.h"
#include "platform/math/Vector.h"

namespace Platform {
class Collider;
class SceneObject;
struct Collision;
}  // namespace Platform

namespace ObjectScatter {

/// Small numeric helpers of the scatter tool.
class Utils {
 public:
  /// Whether the mask's bit for layer (taken modulo 32) is set.
  static bool LayerMaskContains(int32_t layer, Platform::LayerMask lm);
  /// The same test on the layer of the collider's scene object.
  static bool LayerMaskContains(const Platform::Collider& collider, Platform::LayerMask lm);
  /// The same test on the layer of the scene object that was touched.
  static bool LayerMaskContains(const Platform::Collision& collision, Platform::LayerMask lm);
  /// value mapped linearly from [fromSource, toSource] onto [fromTarget, toTarget], without clamping.
  static float Map(float value, float fromSource, float toSource, float fromTarget, float toTarget);
  static Platform::Vector3 MidPoint(const Platform::Vector3& a, const Platform::Vector3& b);
  /// The object's path of names from its root ("Level01/Dressing/ParkTrees"), as messages name it.
  static std::string PathOf(const Platform::SceneObject& obj);
};

}  // namespace ObjectScatter
