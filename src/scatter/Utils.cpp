/*
 * Small stateless helpers for layer masks, number ranges, midpoints and object paths.
 */
#include "scatter/Utils.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace ObjectScatter {

bool Utils::LayerMaskContains(int32_t layer, Platform::LayerMask lm) {
  // A shift by the layer modulo 32, as a 32-bit shift count behaves.
  const uint32_t bit = 1u << (static_cast<uint32_t>(layer) & 31u);
  // Adding a bit that is already set leaves the mask unchanged. With mask 10 (layers 1 and 3),
  // layer 3 gives 10 | 8 = 10, true; layer 2 gives 10 | 4 = 14, false.
  return (lm.value | bit) == lm.value;
}

bool Utils::LayerMaskContains(const Platform::Collider& collider, Platform::LayerMask lm) {
  return LayerMaskContains(collider.GetSceneObject().Layer(), lm);
}

bool Utils::LayerMaskContains(const Platform::Collision& collision, Platform::LayerMask lm) {
  return LayerMaskContains(collision.GetSceneObject().Layer(), lm);
}

// Linear and not clamped: 15 mapped from 0..10 to 0..100 gives 150. The source ends must differ,
// as their difference is the divisor.
float Utils::Map(float value, float fromSource, float toSource, float fromTarget, float toTarget) {
  return (value - fromSource) / (toSource - fromSource) * (toTarget - fromTarget) + fromTarget;
}

Platform::Vector3 Utils::MidPoint(const Platform::Vector3& a, const Platform::Vector3& b) {
  return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
}

std::string Utils::PathOf(const Platform::SceneObject& obj) {
  std::string path = obj.Name();
  // Walks up to the root, putting each parent's name in front, so the root comes first.
  for (const Platform::Transform* t = obj.GetTransform().GetParent(); t; t = t->GetParent())
    path = t->GetSceneObject().Name() + "/" + path;
  return path;
}

}  // namespace ObjectScatter
