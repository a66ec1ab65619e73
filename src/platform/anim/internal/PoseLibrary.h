#pragma once
#include "platform/anim/AnimatorController.h"
#include "platform/draw/Pose.h"

namespace Platform {

/// The procedural humanoid: a rest pose and one pose per motion at a normalised time.
namespace PoseLibrary {

/// Standing upright, arms down, facing +z.
const Pose& RestPose();
/// The motion's pose at normalisedTime (0..1 within one cycle for loops; clamped otherwise).
void Sample(Motion motion, float normalisedTime, Pose& out);
/// a + (b - a) * t per joint.
void Blend(const Pose& a, const Pose& b, float t, Pose& out);
/// Two-bone reach of end toward goal (object space), keeping the bend on the side of the current mid joint.
void SolveLimb(Pose& pose, Bone root, Bone mid, Bone end, const Vector3& goal, float weight);

}  // namespace PoseLibrary

}  // namespace Platform
