#pragma once
#include "platform/math/Vector.h"

namespace Platform {

/// Unit rotation. Euler angles are in degrees and apply z first, then x, then y (R = Ry * Rx * Rz).
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  constexpr bool operator==(const Quaternion&) const = default;

  Quaternion operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  Vector3 operator*(const Vector3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    const Vector3 q{x, y, z};
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
  }
  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Quaternion Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    return m > 1e-9f ? Quaternion{x / m, y / m, z / m, w / m} : Identity();
  }
  static Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
  /// The rotation about y by the heading of (dx, dz): 0 along +z, 90 along +x, identity for a zero vector.
  /// The same as AngleAxis(atan2(dx, dz) in [0, 360), up), without trigonometry.
  static Quaternion YawToward(float dx, float dz) {
    // The half-angle vector (sine, cosine) is parallel to (|dx|, len + dz) signed like dx, and to
    // (len - dz, dx); take the one without cancellation (both are at least len * sqrt 2 long). The yaw
    // lies in [0, 360), so the sine is never negative and the cosine has the sign of dx. Selections
    // only, no branches: the heading's side is as good as random from one walker to the next, and a
    // loop over many walkers can run four at a time.
    const float len = std::sqrt(dx * dx + dz * dz);
    const bool front = dz >= 0.0f;
    const float along = len + std::fabs(dz);
    const float sine = front ? std::fabs(dx) : along;
    const float cosine = front ? (dx < 0.0f ? -along : along) : dx;
    const float n2 = sine * sine + cosine * cosine;
    const bool some = n2 > 0.0f;  // false only for a zero vector
    const float inv = 1.0f / std::sqrt(some ? n2 : 1.0f);
    return {0.0f, some ? sine * inv : 0.0f, 0.0f, some ? cosine * inv : 1.0f};
  }
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
  /// Euler angles in degrees, each in [0, 360).
  Vector3 EulerAngles() const;
  /// Rotation whose +z looks along forward with +y as close to up as possible.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  /// Angle in degrees between two rotations.
  static float Angle(const Quaternion& a, const Quaternion& b);
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
};

}  // namespace Platform
