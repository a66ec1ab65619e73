/*
 * Builds the matrices that place, view and project things, and multiplies, applies and inverts
 * them. Points are column vectors, so in a * b the right-hand matrix b acts first, and a
 * translation sits in m[3]. A new matrix starts as the identity, which is why the projection and
 * view builders write only some elements. Projection times view times TRS takes a local point to
 * GL clip space.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>
#include "platform/math/Exact.h"

namespace Platform {

// Scales along the local axes, rotates by q, then moves by t: columns 0 to 2 are the rotated x, y
// and z axes, each multiplied by its own scale component. The formulas hold only for a unit q; any
// other length would distort the axes.
Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
  Matrix4x4 r;
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[0][1] = (2 * (xy + wz)) * s.x;
  r.m[0][2] = (2 * (xz - wy)) * s.x;
  r.m[0][3] = 0;
  r.m[1][0] = (2 * (xy - wz)) * s.y;
  r.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
  r.m[1][2] = (2 * (yz + wx)) * s.y;
  r.m[1][3] = 0;
  r.m[2][0] = (2 * (xz + wy)) * s.z;
  r.m[2][1] = (2 * (yz - wx)) * s.z;
  r.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
  r.m[2][3] = 0;
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  r.m[3][3] = 1;
  return r;
}

// The -1 in m[2][3] puts -z into w, so the later divide by w shrinks distant things. Depth runs
// from -1 at n to 1 at f: n = 1 and f = 3 give m[2][2] = -2 and m[3][2] = -3, so z = -1 becomes -1
// / 1 and z = -3 becomes 3 / 3. n and f must differ, and aspect must not be 0.
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float n, float f) {
  Matrix4x4 r;
  const float t = 1.0f / Platform::Mathf::Tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
  r.m[0][0] = t / aspect;
  r.m[1][1] = t;
  r.m[2][2] = -(f + n) / (f - n);
  r.m[2][3] = -1;
  r.m[3][2] = -2 * f * n / (f - n);
  // Clears the identity's 1, which would otherwise add a constant to w.
  r.m[3][3] = 0;
  return r;
}

// Maps the box linearly onto -1..1: l = 0 and rr = 10 give scale 0.2 and offset -1, so x = 10
// lands on 1. Opposite sides must differ, since their distances are divisors.
Matrix4x4 Matrix4x4::Orthographic(float l, float rr, float b, float t, float n, float f) {
  Matrix4x4 r;
  r.m[0][0] = 2 / (rr - l);
  r.m[1][1] = 2 / (t - b);
  r.m[2][2] = -2 / (f - n);
  r.m[3][0] = -(rr + l) / (rr - l);
  r.m[3][1] = -(t + b) / (t - b);
  r.m[3][2] = -(f + n) / (f - n);
  return r;
}

Matrix4x4 Matrix4x4::View(const Vector3& eye, const Quaternion& rotation) {
  // Our cameras look along +z; GL looks along -z. Flipping z alone turns our left-handed world into
  // GL's right-handed eye space with +x still on the right of the screen.
  const Vector3 right = rotation * Vector3{1, 0, 0};
  const Vector3 up = rotation * Vector3::Up();
  const Vector3 back = rotation * Vector3{0, 0, -1};
  Matrix4x4 v;
  v.m[0][0] = right.x;
  v.m[1][0] = right.y;
  v.m[2][0] = right.z;
  v.m[0][1] = up.x;
  v.m[1][1] = up.y;
  v.m[2][1] = up.z;
  v.m[0][2] = back.x;
  v.m[1][2] = back.y;
  v.m[2][2] = back.z;
  // A rotation's inverse is its transpose, so the camera axes fill the rows, and these dot
  // products bring the eye to the origin.
  v.m[3][0] = -Vector3::Dot(right, eye);
  v.m[3][1] = -Vector3::Dot(up, eye);
  v.m[3][2] = -Vector3::Dot(back, eye);
  return v;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
      r.m[c][row] = s;
    }
  return r;
}

// w = 1 lets the translation take part. The divide matters after a projection; at w = 0 there is
// no finite point, and the components come back undivided.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  Vector4 r = *this * Vector4{p, 1.0f};
  if (r.w != 0.0f && r.w != 1.0f) return {r.x / r.w, r.y / r.w, r.z / r.w};
  return {r.x, r.y, r.z};
}

// Leaves out column 3, so a direction is turned and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
          m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
          m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

// Fills inv with the adjugate and divides it by the determinant. Transposing a matrix transposes
// its inverse, so the same flat indices serve row-major and column-major storage.
Matrix4x4 Matrix4x4::Inverse() const {
  const float* a = &m[0][0];
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // A matrix with determinant exactly 0 has no inverse; the caller gets the identity.
  if (det == 0.0f) return r;
  det = 1.0f / det;
  float* o = &r.m[0][0];
  for (int i = 0; i < 16; ++i) o[i] = inv[i] * det;
  return r;
}

}  // namespace Platform
