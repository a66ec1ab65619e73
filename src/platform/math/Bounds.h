/*
 * Stores a box as centre and half extents, and derives its corners whenever boxes are tested or
 * merged.
 */
#pragma once
#include "platform/math/Matrix4x4.h"

namespace Platform {

/// Axis-aligned box given by centre and half extents.
struct Bounds {
  Vector3 center;
  Vector3 extents;
  Bounds() = default;
  // Takes the full size, not the half extents it stores.
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
  // For corners 1 and 5 on an axis the centre is 3 and the size 4, stored as extent 2.
  static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  Vector3 Size() const { return extents * 2.0f; }
  // Points on the faces count as inside.
  bool Contains(const Vector3& p) const {
    Vector3 a = Min(), b = Max();
    return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
  }
  // The old box stays inside the result, so start from a box around the first point, not from a
  // default one.
  void Encapsulate(const Vector3& p) { *this = FromMinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p)); }
  void Encapsulate(const Bounds& b) { *this = FromMinMax(Vector3::Min(Min(), b.Min()), Vector3::Max(Max(), b.Max())); }
  // Boxes that merely touch count as intersecting.
  bool Intersects(const Bounds& b) const {
    Vector3 a0 = Min(), a1 = Max(), b0 = b.Min(), b1 = b.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  /// The world box that holds this local box after the transform m.
  Bounds Transformed(const Matrix4x4& m) const {
    Vector3 c = m.MultiplyPoint(center);
    Vector3 e;
    for (int row = 0; row < 3; ++row) {
      // Absolute values add up each axis's largest reach: a quarter turn about z takes extents 2,
      // 1 to 1, 2, with no negative sizes.
      e[row] =
          std::fabs(m.m[0][row]) * extents.x + std::fabs(m.m[1][row]) * extents.y + std::fabs(m.m[2][row]) * extents.z;
    }
    Bounds r;
    // Set directly, since the constructor would halve the extents again.
    r.center = c;
    r.extents = e;
    return r;
  }
};

}  // namespace Platform
