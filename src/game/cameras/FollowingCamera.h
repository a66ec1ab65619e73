#pragma once
#include <string>
#include <vector>

#include "game/flow/ReactiveValue.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace Platform {
template <class T>
class TypeBuilder;
class Transform;
}  // namespace Platform

namespace Game {

/// Follows a target smoothly, keeping the placement relative to it that the camera had when the target
/// was set. With framing on it instead frames the target: at a set place on the screen, at a size that
/// reads on portrait and landscape screens alike, zoomed out as the vacuum's power grows, and with the
/// view of the ground held inside the level.
class FollowingCamera : public Platform::Behaviour {
 public:
  static void Describe(Platform::TypeBuilder<FollowingCamera>& t);

  /// Takes obj as the target and keeps the current offset to it; a null object clears the target.
  void SetTarget(Platform::SceneObject* obj);
  /// Puts the camera back where it was created and stops its motion; target and offset stay.
  void Reset();
  /// What is followed, or null.
  Platform::Transform* Target() const { return target.Get(); }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Frame(bool snap);
  void FindBounds();
  void UpdateSeeThrough();

  float smoothTime = 0.05f;
  Platform::Vector3 originalPos;
  Platform::Vector3 offset;
  Platform::Ref<Platform::Transform> target;
  Platform::Vector3 velocity;

  // Framing: off by default.
  bool framing = false;
  /// World units the view spans at least, across and top to bottom, at the target (power 1).
  float viewWidth = 13.0f;
  float viewHeight = 15.0f;
  /// The target's height on the screen, from the bottom (0) to the top (1).
  float screenY = 0.4f;
  /// Height above the target's origin that is framed (its chest).
  float focusHeight = 0.9f;
  /// Size of the view per vacuum power (entry power − 1), eased over zoomTime seconds.
  std::vector<float> zoomByPower{1.0f, 1.2f, 1.45f, 1.75f};
  Platform::Ref<IntValue> power;
  float zoomTime = 0.5f;
  /// Colliders with this tag under the target's parent mark out the level; empty: no bounds.
  std::string boundsTag = "Wall";
  /// How far beyond the level's bounds the ground may be seen, and the band of the screen (fractions from
  /// the left, from the bottom) that the target never leaves for the bounds' sake.
  float boundsMargin = 1.0f;
  Platform::Vector2 safeX{0.15f, 0.85f};
  Platform::Vector2 safeY{0.22f, 0.72f};
  /// Radius in world units, at the target, of the cone in which see-through walls and roofs are cut
  /// away so the target stays visible; 0: none.
  float seeThroughRadius = 0.0f;

  float zoom = 1.0f;
  float zoomVelocity = 0.0f;
  bool snapNext = true;
  bool boundsPending = true;
  bool hasBounds = false;
  Platform::Vector2 boundsMin, boundsMax;
};

}  // namespace Game
