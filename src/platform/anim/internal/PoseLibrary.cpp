/*
 * Computes humanoid poses from formulas on joint positions, with no animation data. Sample starts
 * each motion from the shared rest pose and then swings or shifts joints, so its result depends
 * only on the motion and the time, not on what out held before. Blend mixes two finished poses,
 * and SolveLimb edits one in place. A reach therefore has to come after sampling and blending,
 * which overwrite the joints.
 */
#include "platform/anim/internal/PoseLibrary.h"

#include <algorithm>
#include <cmath>
#include "platform/math/Exact.h"

namespace Platform::PoseLibrary {

namespace {
constexpr float kTau = 6.28318531f;

Pose MakeRest() {
  Pose p;
  p[Bone::Hips] = {0.0f, 0.95f, 0.0f};
  p[Bone::Spine] = {0.0f, 1.15f, 0.0f};
  p[Bone::Chest] = {0.0f, 1.40f, 0.0f};
  p[Bone::Neck] = {0.0f, 1.55f, 0.0f};
  p[Bone::Head] = {0.0f, 1.72f, 0.0f};
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -1.0f : 1.0f;  // left is -x when facing +z
    p[side == 0 ? Bone::LeftShoulder : Bone::RightShoulder] = {0.20f * x, 1.45f, 0.0f};
    p[side == 0 ? Bone::LeftElbow : Bone::RightElbow] = {0.23f * x, 1.17f, 0.0f};
    p[side == 0 ? Bone::LeftHand : Bone::RightHand] = {0.25f * x, 0.90f, 0.02f};
    p[side == 0 ? Bone::LeftHip : Bone::RightHip] = {0.10f * x, 0.92f, 0.0f};
    p[side == 0 ? Bone::LeftKnee : Bone::RightKnee] = {0.10f * x, 0.50f, 0.02f};
    p[side == 0 ? Bone::LeftFoot : Bone::RightFoot] = {0.10f * x, 0.08f, 0.0f};
  }
  return p;
}

/// Rotates the chain below root about the x axis through root by angle (radians, +: toward +z).
void SwingX(Pose& p, Bone root, std::initializer_list<Bone> chain, float angle) {
  // The pivot is where root is now, so order matters when swings are chained: turn the thigh
  // first, then the shin about the knee it moved.
  const Vector3 o = p[root];
  const float c = Platform::Mathf::Cos(angle), s = Platform::Mathf::Sin(angle);
  for (Bone b : chain) {
    Vector3 d = p[b] - o;
    p[b] = o + Vector3{d.x, d.y * c - d.z * s, d.y * s + d.z * c};
  }
}

void SwingAll(Pose& p, const Vector3& pivot, float angle) {
  const float c = Platform::Mathf::Cos(angle), s = Platform::Mathf::Sin(angle);
  for (auto& j : p.joints) {
    Vector3 d = j - pivot;
    j = pivot + Vector3{d.x, d.y * c - d.z * s, d.y * s + d.z * c};
  }
}

// Eases in and out with zero slope at both ends: 0.25 gives 0.156, 0.5 gives 0.5. Times outside
// 0..1 hold the end values.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

/// Between standing (0) and lying on the back (1), knees bending on the way.
void LieDown(Pose& p, float amount) {
  p = RestPose();
  // The sine is zero at both ends, so the legs are straight when standing and when lying, and bent
  // most (0.9 radians) halfway.
  const float bend = Platform::Mathf::Sin(amount * 3.14159265f) * 0.9f;
  SwingX(p, Bone::LeftKnee, {Bone::LeftFoot}, -bend);
  SwingX(p, Bone::RightKnee, {Bone::RightFoot}, -bend);
  // Fall backwards about the feet, then rest with the back just above the ground.
  SwingAll(p, {0.0f, 0.0f, 0.0f}, -amount * 1.5707963f);
  // Turned fully, a joint's height becomes its old z, near 0, so the body is raised: the head ends
  // at 0.12, a hand at 0.02 + 0.12 + 0.08 = 0.22.
  for (auto& j : p.joints) j.y += 0.12f * amount;
  const float lift = 0.08f * amount;
  p[Bone::LeftHand].y += lift;
  p[Bone::RightHand].y += lift;
}
}  // namespace

const Pose& RestPose() {
  static const Pose rest = MakeRest();
  return rest;
}

void Sample(Motion motion, float t, Pose& out) {
  switch (motion) {
    case Motion::Idle: {
      out = RestPose();
      const float breath = 0.012f * Platform::Mathf::Sin(t * kTau);
      for (Bone b : {Bone::Chest, Bone::Neck, Bone::Head, Bone::LeftShoulder, Bone::RightShoulder, Bone::LeftElbow,
                     Bone::RightElbow, Bone::LeftHand, Bone::RightHand})
        out[b].y += breath;
      return;
    }
    case Motion::Walk: {
      out = RestPose();
      const float a = Platform::Mathf::Sin(t * kTau) * 0.55f;  // about 30 degrees of leg swing
      // Hips turn before knees: the thigh swing carries the foot along, and the knee bend below
      // then pivots on the knee's new place.
      SwingX(out, Bone::LeftHip, {Bone::LeftKnee, Bone::LeftFoot}, a);
      SwingX(out, Bone::RightHip, {Bone::RightKnee, Bone::RightFoot}, -a);
      // The knee of the leg swinging back bends.
      SwingX(out, Bone::LeftKnee, {Bone::LeftFoot}, -std::max(0.0f, -a) * 1.2f);
      SwingX(out, Bone::RightKnee, {Bone::RightFoot}, -std::max(0.0f, a) * 1.2f);
      // Each arm takes the opposite sign to the leg on its side, at 0.7 of the angle.
      SwingX(out, Bone::LeftShoulder, {Bone::LeftElbow, Bone::LeftHand}, -a * 0.7f);
      SwingX(out, Bone::RightShoulder, {Bone::RightElbow, Bone::RightHand}, a * 0.7f);
      // The absolute value gives two bobs per cycle, one per step: highest (+0.015) as the legs
      // pass each other, lowest (-0.015) at full stride.
      const float bob = 0.03f * std::fabs(Platform::Mathf::Cos(t * kTau));
      for (auto& j : out.joints) j.y += bob - 0.015f;
      return;
    }
    // Down ends at amount 1, the pose Lay starts from, and Up runs the same path backwards, so the
    // three join without a jump.
    case Motion::Down: LieDown(out, Smooth(t)); return;
    case Motion::Lay: {
      LieDown(out, 1.0f);
      const float breath = 0.01f * Platform::Mathf::Sin(t * kTau);
      out[Bone::Chest].y += breath;
      return;
    }
    case Motion::Up: LieDown(out, 1.0f - Smooth(t)); return;
    case Motion::Wave: {
      out = RestPose();
      const Vector3 s = out[Bone::RightShoulder];
      out[Bone::RightElbow] = s + Vector3{0.25f, 0.05f, 0.05f};
      // Doubling the angle gives two waves of the hand per cycle.
      const float w = Platform::Mathf::Sin(t * kTau * 2.0f) * 0.12f;
      out[Bone::RightHand] = out[Bone::RightElbow] + Vector3{w, 0.27f, 0.0f};
      return;
    }
    case Motion::Dance: {
      out = RestPose();
      const float a = Platform::Mathf::Sin(t * kTau);
      for (auto& j : out.joints) j.x += 0.06f * a;
      for (Bone b : {Bone::LeftHand, Bone::RightHand}) out[b].y += 0.6f + 0.1f * a;
      for (Bone b : {Bone::LeftElbow, Bone::RightElbow}) out[b].y += 0.3f;
      return;
    }
    case Motion::Jump: {
      out = RestPose();
      // Half a sine: 0 at the start, 0.4 at t = 0.5, 0 again at the end. The clamp keeps later
      // times on the ground.
      const float h = 0.4f * Platform::Mathf::Sin(std::clamp(t, 0.0f, 1.0f) * 3.14159265f);
      for (auto& j : out.joints) j.y += h;
      return;
    }
  }
  out = RestPose();
}

// Joints move in straight lines, so limbs can shorten midway between two poses. t is not clamped,
// and out may be a or b, since a joint is read before it is written.
void Blend(const Pose& a, const Pose& b, float t, Pose& out) {
  for (size_t i = 0; i < out.joints.size(); ++i) out.joints[i] = a.joints[i] + (b.joints[i] - a.joints[i]) * t;
}

void SolveLimb(Pose& pose, Bone root, Bone mid, Bone end, const Vector3& goal, float weight) {
  weight = std::clamp(weight, 0.0f, 1.0f);
  if (weight <= 0.0f) return;
  const Vector3 r = pose[root];
  const float l1 = (pose[mid] - r).Magnitude();
  const float l2 = (pose[end] - pose[mid]).Magnitude();
  // The weight moves the target, not the solved joints, so a partial reach still keeps both bone
  // lengths.
  const Vector3 target = pose[end] + (goal - pose[end]) * weight;
  Vector3 toTarget = target - r;
  float d = toTarget.Magnitude();
  if (d < 1e-5f || l1 < 1e-5f || l2 < 1e-5f) return;
  const Vector3 dir = toTarget / d;
  // Keeps the three lengths a real triangle. A goal out of reach leaves the limb almost straight,
  // pointing at it.
  d = std::clamp(d, std::fabs(l1 - l2) + 1e-4f, l1 + l2 - 1e-4f);
  // Bend toward where the middle joint is now, away from the reach line.
  Vector3 pole = (pose[mid] - r) - dir * Vector3::Dot(pose[mid] - r, dir);
  // A straight limb has no bend side to keep, so it bends down and toward -z.
  if (pole.SqrMagnitude() < 1e-8f)
    pole = Vector3{0.0f, -0.3f, -1.0f} - dir * Vector3::Dot(Vector3{0.0f, -0.3f, -1.0f}, dir);
  pole = pole.Normalized();
  // Law of cosines: a is how far along the reach line the middle joint lies, h how far off it.
  // With l1 = l2 = 0.5 and d = 0.6, a = 0.3 and h = 0.4.
  const float a = (l1 * l1 - l2 * l2 + d * d) / (2.0f * d);
  const float h = std::sqrt(std::max(0.0f, l1 * l1 - a * a));
  pose[mid] = r + dir * a + pole * h;
  pose[end] = r + dir * d;
}

}  // namespace Platform::PoseLibrary
