#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Matrix4x4.h"

namespace Platform {

class SceneObject;

/// Placement of a scene object: parent and children, local and world position, rotation and scale.
/// y is up, z forward, x right; Euler angles in degrees (z, then x, then y), read back in [0, 360).
class Transform : public Object {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& GetSceneObject() const { return *owner_; }
  Transform* GetParent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world placement is kept, otherwise the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_[static_cast<size_t>(index)]; }
  const std::vector<Transform*>& Children() const { return children_; }
  int GetSiblingIndex() const;
  /// Moves this transform to index among its siblings (clamped); roots keep their place.
  void SetSiblingIndex(int index);
  /// Descendant by path of names ("Body/Arm"), or null.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;

  const Vector3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  const Quaternion& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  const Vector3& LocalScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 Position() const { return parent_ ? ChildPosition() : localPosition_; }
  void SetPosition(const Vector3& p) {
    if (parent_) return SetChildPosition(p);
    localPosition_ = p;
    MarkDirty();
  }
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  /// Sets the y Euler angle (world), keeping the x and z angles; cheap for a rotation that is a pure yaw.
  void SetYaw(float yawDegrees);
  /// Local variant of SetYaw.
  void SetLocalYaw(float yawDegrees);
  /// SetYaw with the angle of a rotation about y alone (such as Quaternion::YawToward makes); without
  /// trigonometry when the rotation is a pure yaw already (every walker, every frame).
  void SetYawRotation(const Quaternion& yaw) {
    if (parent_ || localRotation_.x != 0.0f || localRotation_.z != 0.0f) return SetYawRotationSlow(yaw);
    PutRotation(yaw);
    MarkDirty();
  }
  /// SetYawRotation, then SetPosition, as one change (a walker's step).
  void SetYawRotationAndPosition(const Quaternion& yaw, const Vector3& p) {
    if (parent_ || localRotation_.x != 0.0f || localRotation_.z != 0.0f) {
      SetYawRotation(yaw);
      SetPosition(p);
      return;
    }
    PutRotation(yaw);
    localPosition_.x = p.x;
    localPosition_.y = p.y;
    localPosition_.z = p.z;
    MarkDirty();
  }
  /// World scale, ignoring skew.
  Vector3 LossyScale() const;

  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  /// Moves along the object's own axes (the default) or the world's.
  void Translate(const Vector3& delta, bool relativeToSelf = true);
  void Rotate(const Vector3& eulerDegrees, bool relativeToSelf = true);
  void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3::Up());

  const Matrix4x4& LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint(p); }
  Vector3 InverseTransformPoint(const Vector3& p) const { return WorldToLocalMatrix().MultiplyPoint(p); }
  Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Rotation().Inverse() * d; }

  /// Counts every change of this transform or an ancestor; subsystems compare it to sync lazily.
  uint32_t Version() const { return version_; }  // ancestors' changes mark descendants, so this covers them
  /// Has the next change of this transform or an ancestor counted in Handles()->WatchedChanges(): a
  /// subsystem that copied many placements which seldom change (way points) then checks one count
  /// instead of every transform.
  void Watch() { watched_ = true; }

 private:
  friend class SceneObject;
  friend class World;
  void MarkDirty() {
    ++version_;
    if (watched_) [[unlikely]] {
      watched_ = false;
      if (HandleTable* h = Handles()) h->NoteWatchedChange();
    }
    if (dirty_ && !hasChildren_) return;  // a moving leaf: nothing cached to drop, nobody to tell
    MarkTreeDirty();
  }
  void MarkTreeDirty();
  // Field by field: a caller's rotation made of separate floats is otherwise built on the stack and
  // read back whole, which waits for the parts' stores (a walker's step, every frame).
  void PutRotation(const Quaternion& q) {
    localRotation_.x = q.x;
    localRotation_.y = q.y;
    localRotation_.z = q.z;
    localRotation_.w = q.w;
  }
  void SetYawRotationSlow(const Quaternion& yaw);
  void SetChildPosition(const Vector3& p);
  void DetachChild(Transform* child);
  Vector3 ChildPosition() const;

  // What every frame reads and writes comes first, so a moving object touches as few cache lines as
  // possible; the children list and the cached matrix follow.
  SceneObject* owner_;
  Transform* parent_ = nullptr;
  uint32_t version_ = 1;
  mutable bool dirty_ = true;
  bool hasChildren_ = false;  // !children_.empty(), kept beside the hot fields
  bool watched_ = false;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
  std::vector<Transform*> children_;
  mutable Matrix4x4 world_;
};

}  // namespace Platform
