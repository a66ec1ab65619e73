#pragma once
#include "platform/math/Quaternion.h"

namespace Platform {

/// Column-major 4x4 matrix (m[column][row]), as OpenGL expects.
struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
  /// View matrix of a camera at eye looking along its rotation's +z (right-handed GL clip space).
  static Matrix4x4 View(const Vector3& eye, const Quaternion& rotation);
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(const Vector3& p) const;
  Vector3 MultiplyVector(const Vector3& v) const;
  Vector4 operator*(const Vector4& v) const;
  Matrix4x4 Inverse() const;
  const float* Data() const { return &m[0][0]; }
};

}  // namespace Platform
