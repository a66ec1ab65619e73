/*
 * Makes unit rotations from axes, Euler angles and directions, turns them back into angles and
 * blends between them. Trigonometry goes through Exact.h so that builds agree bit for bit. Since q
 * and -q are the same rotation, Slerp and Angle discard the sign of the dot product.
 */
#include "platform/math/Quaternion.h"

#include <cmath>
#include "platform/math/Exact.h"

namespace Platform {

// The axis may have any length, but a near-zero one gives the identity. A quaternion holds the
// half angle: 90 degrees about y is (0, 0.7071, 0, 0.7071).
Quaternion Quaternion::AngleAxis(float angleDegrees, const Vector3& axis) {
  Vector3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0.0f) return Identity();
  float half = angleDegrees * Mathf::Deg2Rad * 0.5f;
  float s = Platform::Mathf::Sin(half);
  return {n.x * s, n.y * s, n.z * s, Platform::Mathf::Cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) * AngleAxis(zDeg, Vector3::Forward());
}

// Rotations made from round degrees come back as those degrees: a float quaternion cannot hold them
// exactly, and the millionths of a degree it leaves would show in every saved file (and differ with each
// library's rounding of atan2, where the results were exact only by chance).
static float Tidy(float deg) {
  // Snaps only within 2e-5: 89.99999 becomes 90, while 12.34565 is 5e-5 from four decimals and
  // stays.
  const float r = std::round(deg * 10000.0f) / 10000.0f;
  return std::fabs(deg - r) < 2e-5f ? r : deg;
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360, which must become 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vector3 Quaternion::EulerAngles() const {
  // Rotation matrix of R = Ry * Rx * Rz; element m12 = -sin(x).
  const Quaternion q = Normalized();
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  // Rounding can push the sine just past 1, outside the arcsine's domain.
  const float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex, ey, ez;
  // Both atan2 calls rely on a common factor cos(x) cancelling; near 90 degrees it vanishes and y
  // and z can't be told apart.
  if (std::fabs(sx) < 0.999999f) {
    ex = Platform::Mathf::Asin(sx);
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    ey = Platform::Mathf::Atan2(m02, m22);
    ez = Platform::Mathf::Atan2(m10, m11);
  } else {
    // Gimbal lock: fold z into y.
    ex = sx > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    // With z taken as 0, m20 is -sin(y) and m00 is cos(y).
    ey = Platform::Mathf::Atan2(-m20, m00);
    ez = 0.0f;
  }
  return {Wrap360(Tidy(ex * Mathf::Rad2Deg)), Wrap360(Tidy(ey * Mathf::Rad2Deg)), Wrap360(Tidy(ez * Mathf::Rad2Deg))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return Identity();
  Vector3 r = Vector3::Cross(up, f).Normalized();
  // With up parallel to forward the cross product is zero, so +z stands in for up, and then +x for
  // the right axis.
  if (r.SqrMagnitude() == 0.0f) r = Vector3::Cross(Vector3::Forward(), f).Normalized();
  if (r.SqrMagnitude() == 0.0f) r = Vector3::Right();
  Vector3 u = Vector3::Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch takes the root for a component that is not small, keeping the divisor s away from
  // 0. The identity has trace 3, so s = 4 and w = 1.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
  t = Mathf::Clamp01(t);
  Quaternion b = bIn;
  float cosom = Dot(a, b);
  // Negating b keeps its rotation but takes the shorter arc.
  if (cosom < 0.0f) {
    cosom = -cosom;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float s0, s1;
  // sinom nears 0 here, so linear weights replace the division; normalising restores unit length.
  if (cosom > 0.9995f) {
    s0 = 1.0f - t;
    s1 = t;
  } else {
    float omega = Platform::Mathf::Acos(cosom);
    float sinom = Platform::Mathf::Sin(omega);
    s0 = Platform::Mathf::Sin((1.0f - t) * omega) / sinom;
    s1 = Platform::Mathf::Sin(t * omega) / sinom;
  }
  return Quaternion{a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1}.Normalized();
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.Normalized(), b = to.Normalized();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return Identity();
  // For opposite vectors both c and 1 + d vanish, so a half turn about a perpendicular axis is
  // used, built from y when a lies along x.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::Right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::fmin(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  return d > 0.999999f ? 0.0f : Platform::Mathf::Acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  // Angle reports less than about 0.16 degrees as 0, so the last sliver closes at once and nothing
  // is divided by 0.
  if (angle == 0.0f) return to;
  // 30 of a remaining 120 degrees gives t = 0.25.
  return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

}  // namespace Platform
