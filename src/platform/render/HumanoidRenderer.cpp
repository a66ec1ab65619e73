/*
 * Builds a humanoid figure out of primitive meshes placed along the joints of a pose. Awake looks
 * up the meshes; CollectDrawItems then takes the pose from CurrentPose and appends the limbs, the
 * head and any chosen extras as draw items. Parts are placed in the figure's own space and then
 * multiplied by the object's world matrix. Material slots are clamped to those present, so a
 * figure with a single material is still drawn whole. LocalBounds reads the same pose, so the
 * bounds follow the animation.
 */
#include "platform/render/HumanoidRenderer.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

namespace {

struct Limb {
  Bone from, to;
  float radius;
  int slot;  // preferred material slot
};
// Thickness in world units for a 1.8 tall figure; chunky on purpose so it reads at phone size.
constexpr Limb kLimbs[] = {
    {Bone::Hips, Bone::Neck, 0.19f, 0},
    {Bone::LeftShoulder, Bone::LeftElbow, 0.065f, 0},
    {Bone::LeftElbow, Bone::LeftHand, 0.055f, 1},
    {Bone::RightShoulder, Bone::RightElbow, 0.065f, 0},
    {Bone::RightElbow, Bone::RightHand, 0.055f, 1},
    {Bone::LeftHip, Bone::LeftKnee, 0.085f, 2},
    {Bone::LeftKnee, Bone::LeftFoot, 0.075f, 2},
    {Bone::RightHip, Bone::RightKnee, 0.085f, 2},
    {Bone::RightKnee, Bone::RightFoot, 0.075f, 2},
};
constexpr float kHeadRadius = 0.17f;

// Unit cylinder (radius 0.5, height 1, axis y) between a and b; spheres at the ends make it a capsule
// whose caps stay round, which a stretched capsule mesh would not.
Matrix4x4 SegmentMatrix(const Vector3& a, const Vector3& b, float radius) {
  const Vector3 d = b - a;
  const float len = d.Magnitude();
  // Joints that coincide have no direction, and dividing by len would fail; the tube then
  // collapses and the end balls remain.
  const Quaternion q = len > 1e-5f ? Quaternion::FromToRotation(Vector3::Up(), d / len) : Quaternion::Identity();
  // The mesh radius is 0.5, so width is scaled by the diameter. The standing torso, hips 0.95 to
  // neck 1.5 with radius 0.19, becomes 0.38 wide and 0.55 long, centred at height 1.225.
  return Matrix4x4::TRS((a + b) * 0.5f, q, {radius * 2, len, radius * 2});
}
Matrix4x4 BallMatrix(const Vector3& p, float radius) {
  return Matrix4x4::TRS(p, Quaternion::Identity(), {radius * 2, radius * 2, radius * 2});
}

}  // namespace

void HumanoidRenderer::Describe(TypeBuilder<HumanoidRenderer>& t) {
  t.Base<Renderer>()
      .Field("thickness", &HumanoidRenderer::thickness)
      .AtLeast(0)
      .Field("hair", &HumanoidRenderer::hair)
      .Field("skirt", &HumanoidRenderer::skirt)
      .Field("cap", &HumanoidRenderer::cap)
      .Field("backpack", &HumanoidRenderer::backpack);
}

const Pose& HumanoidRenderer::StandingPose() {
  // Built once on first use and shared by the figures that have no pose of their own. The left
  // side is at negative x.
  static const Pose pose = [] {
    Pose p;
    p[Bone::Hips] = {0, 0.95f, 0};
    p[Bone::Spine] = {0, 1.12f, 0};
    p[Bone::Chest] = {0, 1.32f, 0};
    p[Bone::Neck] = {0, 1.5f, 0};
    p[Bone::Head] = {0, 1.64f, 0};
    p[Bone::LeftShoulder] = {-0.24f, 1.42f, 0};
    p[Bone::LeftElbow] = {-0.3f, 1.16f, 0};
    p[Bone::LeftHand] = {-0.33f, 0.9f, 0.04f};
    p[Bone::RightShoulder] = {0.24f, 1.42f, 0};
    p[Bone::RightElbow] = {0.3f, 1.16f, 0};
    p[Bone::RightHand] = {0.33f, 0.9f, 0.04f};
    p[Bone::LeftHip] = {-0.11f, 0.92f, 0};
    p[Bone::LeftKnee] = {-0.12f, 0.5f, 0.02f};
    p[Bone::LeftFoot] = {-0.12f, 0.08f, 0};
    p[Bone::RightHip] = {0.11f, 0.92f, 0};
    p[Bone::RightKnee] = {0.12f, 0.5f, 0.02f};
    p[Bone::RightFoot] = {0.12f, 0.08f, 0};
    return p;
  }();
  return pose;
}

const Pose& HumanoidRenderer::CurrentPose() const {
  // The render system's pose wins; without a system or a pose for this object, the figure stands.
  if (auto* rs = GetWorld().Get<RenderSystem>())
    if (const Pose* p = rs->PoseOf(GetSceneObject())) return *p;
  return StandingPose();
}

void HumanoidRenderer::Awake() {
  // An asset that is not a Mesh leaves null here. Without the tube, low sphere or head sphere
  // nothing is drawn, while a missing cone or box costs only the extras made from it.
  cylinder_ = dynamic_cast<const Mesh*>(GetWorld().FindAsset("Primitives/Tube"));
  sphere_ = dynamic_cast<const Mesh*>(GetWorld().FindAsset("Primitives/LowSphere"));
  head_ = dynamic_cast<const Mesh*>(GetWorld().FindAsset("Primitives/Sphere"));
  cone_ = dynamic_cast<const Mesh*>(GetWorld().FindAsset("Primitives/Cone"));
  box_ = dynamic_cast<const Mesh*>(GetWorld().FindAsset("Primitives/RoundedBox"));
}

void HumanoidRenderer::CollectDrawItems(std::vector<DrawItem>& out) const {
  const int slots = GetMaterialCount();
  // Zero materials must stop here, since the clamps below would turn slots - 1 into slot -1.
  if (slots == 0 || !cylinder_ || !sphere_ || !head_) return;
  const Pose& pose = CurrentPose();
  const Matrix4x4& world = GetTransform().LocalToWorldMatrix();
  for (const Limb& l : kLimbs) {
    // With two materials the legs, which prefer slot 2, use slot 1.
    const int slot = std::min(l.slot, slots - 1);
    const float r = l.radius * thickness;
    out.push_back({cylinder_, 0, slot, world * SegmentMatrix(pose[l.from], pose[l.to], r)});
    // The round ends of the limbs are lost in the soft shadow of the limbs themselves.
    out.push_back({sphere_, 0, slot, world * BallMatrix(pose[l.from], r), false});
    // An elbow gets two balls, 0.065 and 0.055 in radius, so each tube is closed at its own width.
    out.push_back({sphere_, 0, slot, world * BallMatrix(pose[l.to], r), false});
  }
  const float hr = kHeadRadius * thickness;
  // The head is slightly taller than wide: 0.34 by 0.374 at thickness 1.
  out.push_back({head_, 0, std::min(1, slots - 1),
                 world * Matrix4x4::TRS(pose[Bone::Head], Quaternion::Identity(), {hr * 2, hr * 2.2f, hr * 2})});
  if (hair == Hair::None && !skirt && !cap && !backpack) return;

  // The body's own frame, so the extras follow a figure that bends or lies down.
  const Vector3 up = (pose[Bone::Neck] - pose[Bone::Hips]).Normalized();
  const Vector3 right = (pose[Bone::RightShoulder] - pose[Bone::LeftShoulder]).Normalized();
  // The order of the operands matters: in the standing pose right is +x and up is +y, which gives
  // +z. Swapped, hair and backpack would move to the front.
  const Vector3 forward = Vector3::Cross(right, up).Normalized();
  const Quaternion body = Quaternion::LookRotation(forward, up);
  const Vector3 head = pose[Bone::Head];
  // Places an extra turned with the body, skips it when its mesh is null, and clamps its slot as
  // for the limbs.
  auto part = [&](const Mesh* mesh, int slot, const Vector3& at, const Vector3& size, bool shadow) {
    if (mesh) out.push_back({mesh, 0, std::min(slot, slots - 1), world * Matrix4x4::TRS(at, body, size), shadow});
  };
  if (hair != Hair::None) {
    // Up and back from the head's centre: the face stays bare.
    const float r = hr * 2.15f;
    // In head radii, the hair reaches 1.075 - 0.2 = 0.875 forward, short of the face at 1.
    part(sphere_, 3, head + up * (hr * 0.22f) - forward * (hr * 0.2f), {r, r * 1.02f, r}, false);
    if (hair == Hair::Long)
      part(sphere_, 3, head - up * (hr * 0.75f) - forward * (hr * 0.62f), {r * 0.9f, r * 1.35f, r * 0.5f}, false);
    if (hair == Hair::Bun) part(sphere_, 3, head + up * (hr * 1.1f) - forward * (hr * 0.45f), {hr, hr, hr}, false);
  }
  if (cap) {
    part(head_, 4, head + up * (hr * 0.45f), {hr * 2.1f, hr * 1.3f, hr * 2.1f}, false);
    // A cone flattened to 0.12 head radii and pushed forward makes the peak.
    part(cone_, 4, head + up * (hr * 0.55f) + forward * (hr * 0.75f), {hr * 1.7f, hr * 0.12f, hr * 1.5f}, false);
  }
  if (skirt) {
    // The skirt runs from just above the hips to midway between the knees, so it follows the legs
    // when they bend. It has its own axis and therefore can't go through part, which applies the
    // body's rotation.
    const Vector3 knees = (pose[Bone::LeftKnee] + pose[Bone::RightKnee]) * 0.5f;
    const Vector3 waist = pose[Bone::Hips] + up * 0.05f;
    const Vector3 axis = waist - knees;
    const float len = axis.Magnitude();
    // With waist and knees at one point there is no axis to divide out, so the skirt is skipped.
    if (len > 1e-4f) {
      const Matrix4x4 m = Matrix4x4::TRS((waist + knees) * 0.5f, Quaternion::FromToRotation(Vector3::Up(), axis / len),
                                         {0.5f * thickness, len, 0.44f * thickness});
      if (cone_) out.push_back({cone_, 0, std::min(2, slots - 1), world * m, true});
    }
  }
  // Thickness scales the width and the offset behind the chest, so the pack moves back as the
  // torso widens; its height and depth stay fixed.
  if (backpack)
    part(box_, 4, pose[Bone::Chest] - forward * (0.2f * thickness) - up * 0.05f, {0.3f * thickness, 0.38f, 0.16f},
         true);
}

bool HumanoidRenderer::LocalBounds(Bounds& out) const {
  const Pose& pose = CurrentPose();
  // Starts from a real joint with zero size, so the box is not stretched to include the origin.
  out = Bounds(pose.joints[0], Vector3{});
  for (const Vector3& j : pose.joints) out.Encapsulate(j);
  // Joints are centre points, so the box grows by more than the thickest limb radius, 0.19, and
  // the head's half height, 0.187; thickness scales them alike.
  const float pad = 0.2f * thickness;
  out.extents += Vector3{pad, pad, pad};
  return true;
}

}  // namespace Platform
