/*
 * Small float vectors for positions, directions and homogeneous coordinates. Arithmetic works per
 * component and returns new values, and lengths, interpolation, projection and damping are built
 * on it with scalar help from Mathf. Normalising and measuring angles give fixed results for
 * near-zero lengths instead of dividing by them. The named axes are +x right, +y up and +z
 * forward.
 */
#pragma once
#include <cmath>

#include "platform/math/Exact.h"
#include "platform/math/Mathf.h"

namespace Platform {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // Divides without a check, so a zero s gives infinities or NaN; Normalized tests the length
  // first.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Exact comparison of each component: 0 equals -0, and a NaN makes a vector unequal even to
  // itself.
  constexpr bool operator==(const Vector2&) const = default;
  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector2 Normalized() const {
    float m = Magnitude();
    // (3, 4) gives (0.6, 0.8). At a length of 1e-5 or less the result is zero, which callers can
    // test for.
    return m > 1e-5f ? *this / m : Vector2{};
  }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // Keeps the result between a and b: t = 1.5 counts as 1.
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
  }
};
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;
  // By name, not (&x)[i]: indexing past x is undefined, and clang's optimiser then reads garbage
  // where GCC happens to read y and z.
  float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
  // There is no range check: every index other than 0 and 1 means z.
  float operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector, or zero for a (near) zero vector.
  Vector3 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
  }
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Perpendicular to both inputs, and zero when they are parallel, which the rotation builders
  // test for. Order matters: Cross(Up(), Forward()) is Right(), and swapping the two negates it.
  static Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
  // t outside 0..1 extrapolates: t = 2 lands as far beyond b as a lies before it.
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
  static Vector3 Min(const Vector3& a, const Vector3& b) {
    // fmin returns the other operand when one is NaN, so a NaN component survives only if both
    // vectors have it there.
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
  }
  static Vector3 Max(const Vector3& a, const Vector3& b) {
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
  }
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.Magnitude();
    // Lands exactly on the target instead of overshooting. The test for 0 matters when maxDelta is
    // negative, since d / m would then divide by zero.
    if (m <= maxDelta || m == 0.0f) return target;
    // From x = 0 towards x = 10 with maxDelta 3 this gives x = 3.
    return current + d / m * maxDelta;
  }
  /// Unsigned angle between two vectors in degrees.
  static float Angle(const Vector3& a, const Vector3& b) {
    // One root of the product replaces two separate lengths.
    float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can carry the cosine of parallel vectors slightly past 1, hence the clamp.
    return Mathf::Acos(Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
    float s = normal.SqrMagnitude();
    // A near-zero normal defines no plane, so v comes back unchanged.
    if (s < 1e-12f) return v;
    // Dividing by the squared length makes the normal's own length irrelevant: (3, 4, 0) on the
    // plane of (0, 2, 0) loses the normal times 8 / 4 and leaves (3, 0, 0).
    return v - normal * (Dot(v, normal) / s);
  }
  // Damps each axis on its own, so maxSpeed is applied per component and not to the overall speed.
  // velocity is the caller's variable and is passed on by component.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed = Mathf::Infinity) {
    return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
  }
};
inline constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

// In a matrix product w = 1 takes in the translation and w = 0 leaves it out; the default is 0.
struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr bool operator==(const Vector4&) const = default;
  // Drops w without dividing by it.
  constexpr Vector3 xyz() const { return {x, y, z}; }
};

}  // namespace Platform
