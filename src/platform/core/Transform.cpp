/*
 * Keeps a tree of placements: each node stores its local position, rotation and scale, and world
 * values are worked out through the parent chain on demand. Setters write the local fields and
 * call MarkDirty, which raises version_ and spreads to the descendants; LocalToWorldMatrix later
 * rebuilds the stale matrices. World setters first turn their argument into the parent's terms.
 * parent_, children_ and hasChildren_ describe the same links from both ends, so they must change
 * together.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/math/Exact.h"
#include "platform/math/Mathf.h"

namespace Platform {

// Goes through each child's MarkDirty, so versions rise and watches fire even where the matrix was
// stale already.
void Transform::MarkTreeDirty() {
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q.Normalized();
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
  if (dirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // Asking the parent refreshes its stale ancestors too, so a clean matrix has clean ones all
    // the way up.
    world_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

Vector3 Transform::ChildPosition() const {
  const Matrix4x4& m = LocalToWorldMatrix();
  return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

void Transform::SetChildPosition(const Vector3& p) { SetLocalPosition(parent_->InverseTransformPoint(p)); }

// Multiplies from the leaf up, giving root * ... * parent * local; scale plays no part, unlike in
// the matrix.
Quaternion Transform::Rotation() const {
  Quaternion q = localRotation_;
  for (Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
  return q;
}

// Solves parent * local = q for the local rotation.
void Transform::SetRotation(const Quaternion& q) {
  if (!parent_) SetLocalRotation(q);
  else SetLocalRotation(parent_->Rotation().Inverse() * q);
}

void Transform::SetLocalYaw(float yawDegrees) {
  // A rotation about y alone has exactly zero x and z parts: skip the Euler round trip and its trigonometry.
  if (localRotation_.x == 0.0f && localRotation_.z == 0.0f) {
    // (0, sin, 0, cos) is a unit quaternion already: no axis or result normalisation needed.
    const float half = yawDegrees * Mathf::Deg2Rad * 0.5f;
    // A yaw of 90 has a half angle of 45 degrees and gives about (0, 0.707, 0, 0.707).
    localRotation_ = {0.0f, Platform::Mathf::Sin(half), 0.0f, Platform::Mathf::Cos(half)};
    MarkDirty();
    return;
  }
  Vector3 e = LocalEulerAngles();
  e.y = yawDegrees;
  SetLocalEulerAngles(e);
}

void Transform::SetYaw(float yawDegrees) {
  if (!parent_) {
    SetLocalYaw(yawDegrees);
    return;
  }
  Vector3 e = EulerAngles();
  e.y = yawDegrees;
  SetEulerAngles(e);
}

// Atan2 yields half the angle. y = -0.707 with w = 0.707 gives -90, passed on as 270; a tiny
// negative angle can round to 360 and becomes 0.
void Transform::SetYawRotationSlow(const Quaternion& yaw) {
  float degrees = 2.0f * Platform::Mathf::Atan2(yaw.y, yaw.w) * Mathf::Rad2Deg;
  if (degrees < 0.0f) degrees += 360.0f;
  SetYaw(degrees >= 360.0f ? 0.0f : degrees);
}

Vector3 Transform::LossyScale() const {
  Vector3 s = localScale_;
  for (Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
  return s;
}

// The delta is turned but not scaled, so its length is in world units even under a scaled parent.
void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
  SetPosition(Position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& e, bool relativeToSelf) {
  Quaternion q = Quaternion::Euler(e);
  if (relativeToSelf) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
  Vector3 d = worldPoint - Position();
  if (d.SqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(d, up));
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  auto it = std::find(c.begin(), c.end(), this);
  c.erase(it);
  // index counts places after the removal: moving A to 2 in A, B, C leaves B, C and then gives B,
  // C, A.
  const auto at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(c.size())));
  c.insert(c.begin() + static_cast<std::ptrdiff_t>(at), this);
}

// Takes the first child with a matching name at each level and never goes back to try a namesake.
// An empty path returns this transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->Name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// Also true for the transform itself, since the walk starts there.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

// Leaves child->parent_ untouched; the caller must set it.
void Transform::DetachChild(Transform* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  hasChildren_ = !children_.empty();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // Read before the links change, because these values are computed through the old parent.
  Vector3 pos = Position();
  Quaternion rot = Rotation();
  Vector3 scale = LossyScale();
  owner_->OnParentChanging(parent ? &parent->GetSceneObject() : nullptr);
  if (parent_) parent_->DetachChild(this);
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    parent_->hasChildren_ = true;
  }
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(pos);
      localRotation_ = (parent_->Rotation().Inverse() * rot).Normalized();
      Vector3 ps = parent_->LossyScale();
      // A world scale of 6 under a parent scale of 2 is stored as 3; a zero parent axis gives 0
      // instead of dividing by zero.
      localScale_ = {ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0, ps.z != 0 ? scale.z / ps.z : 0};
    } else {
      localPosition_ = pos;
      localRotation_ = rot;
      localScale_ = scale;
    }
  }
  dirty_ = false;  // force the children walk
  MarkDirty();
  owner_->OnParentChanged();
}

}  // namespace Platform
