#pragma once
#include <array>
#include <cstddef>

#include "platform/math/Vector.h"

namespace Platform {

/// Joints of the small procedural humanoid every animator poses.
enum class Bone : int {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftShoulder,
  LeftElbow,
  LeftHand,
  RightShoulder,
  RightElbow,
  RightHand,
  LeftHip,
  LeftKnee,
  LeftFoot,
  RightHip,
  RightKnee,
  RightFoot,
  Count
};

/// Joint positions in the animator's object space (y up, z forward, feet near y = 0, about 1.8 tall).
/// The renderer draws limbs between parent and child joints.
struct Pose {
  std::array<Vector3, static_cast<size_t>(Bone::Count)> joints{};
  Vector3& operator[](Bone b) { return joints[static_cast<size_t>(b)]; }
  const Vector3& operator[](Bone b) const { return joints[static_cast<size_t>(b)]; }
};

/// Parent of each joint (Hips has none): the segments to draw.
inline constexpr Bone kBoneParent[static_cast<size_t>(Bone::Count)] = {
    Bone::Hips,         Bone::Hips,      Bone::Spine, Bone::Chest,         Bone::Neck,       Bone::Chest,
    Bone::LeftShoulder, Bone::LeftElbow, Bone::Chest, Bone::RightShoulder, Bone::RightElbow, Bone::Hips,
    Bone::LeftHip,      Bone::LeftKnee,  Bone::Hips,  Bone::RightHip,      Bone::RightKnee};

}  // namespace Platform
