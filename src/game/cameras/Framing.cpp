#include "game/cameras/Framing.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Exact.h"
#include "platform/math/Mathf.h"

namespace Game {

using Platform::Vector2;
using Platform::Vector3;

namespace {

struct Lens {
  Vector3 right, up, forward;
  float tanY, tanX;
};

Lens LensOf(const FramingRequest& r) {
  const float tanY = Platform::Mathf::Tan(r.fieldOfViewDegrees * 0.5f * Platform::Mathf::Deg2Rad);
  return {r.rotation * Vector3::Right(), r.rotation * Vector3::Up(), r.rotation * Vector3::Forward(), tanY,
          tanY * r.aspect};
}

// A ray that misses the ground (above the horizon) is cut at this distance.
constexpr float kFarGround = 400.0f;

// The shift along one axis that brings [lo, hi] inside [bmin, bmax], or centres it when it is wider.
float ShiftInto(float lo, float hi, float bmin, float bmax) {
  if (hi - lo >= bmax - bmin) return (bmin + bmax) * 0.5f - (lo + hi) * 0.5f;
  if (lo < bmin) return bmin - lo;
  if (hi > bmax) return bmax - hi;
  return 0.0f;
}

}  // namespace

Vector3 FramedScreenPoint(const FramingRequest& r, const Vector3& position) {
  const Lens l = LensOf(r);
  const Vector3 v = r.focus - position;
  const float z = Vector3::Dot(v, l.forward);
  if (z <= 1e-4f) return {0.5f, 0.5f, z};
  return {0.5f + 0.5f * Vector3::Dot(v, l.right) / (z * l.tanX), 0.5f + 0.5f * Vector3::Dot(v, l.up) / (z * l.tanY), z};
}

void GroundFootprint(const FramingRequest& r, const Vector3& position, Vector2& min, Vector2& max) {
  const Lens l = LensOf(r);
  min = {Platform::Mathf::Infinity, Platform::Mathf::Infinity};
  max = {-Platform::Mathf::Infinity, -Platform::Mathf::Infinity};
  for (float sy : {-1.0f, 1.0f})
    for (float sx : {-1.0f, 1.0f}) {
      const Vector3 dir = (l.forward + l.right * (sx * l.tanX) + l.up * (sy * l.tanY)).Normalized();
      const float t = dir.y < -1e-3f ? std::min(-position.y / dir.y, kFarGround) : kFarGround;
      const Vector3 p = position + dir * t;
      min = {std::min(min.x, p.x), std::min(min.y, p.z)};
      max = {std::max(max.x, p.x), std::max(max.y, p.z)};
    }
}

namespace {

// The shift along dir (world units, from -back to ahead) nearest to want that keeps the focus's screen x
// (across) or y inside band.
float SafeShift(const FramingRequest& r, const Vector3& position, const Vector3& dir, bool across, float want,
                Vector2 band, float back, float ahead) {
  // The focus's screen coordinate moves monotonically with the shift: find where it meets each edge of
  // the safe band, and keep the shift between those.
  auto coord = [&](float t) {
    const Vector3 s = FramedScreenPoint(r, position + dir * t);
    return across ? s.x : s.y;
  };
  const bool rising = coord(ahead) > coord(-back);
  auto solve = [&](float value) {
    float a = -back, b = ahead;
    for (int i = 0; i < 24; ++i) {
      const float mid = (a + b) * 0.5f;
      ((coord(mid) < value) == rising ? a : b) = mid;
    }
    return (a + b) * 0.5f;
  };
  float t0 = solve(band.x), t1 = solve(band.y);
  if (t0 > t1) std::swap(t0, t1);
  return Platform::Mathf::Clamp(want, t0, t1);
}

}  // namespace

Vector3 FramePosition(const FramingRequest& r) {
  const Lens l = LensOf(r);
  // Depth at which the view spans the wanted width and height; the focus then sits on the ray through
  // (0.5, screenY).
  const float zoom = std::max(r.zoom, 0.05f);
  const float depth = std::max(r.viewHeight / (2.0f * l.tanY), r.viewWidth / (2.0f * l.tanX)) * zoom;
  const float ny = 2.0f * Platform::Mathf::Clamp01(r.screenY) - 1.0f;
  const Vector3 ray = l.forward + l.up * (ny * l.tanY);  // depth 1 along forward
  Vector3 position = r.focus - ray * depth;
  if (!r.hasBounds) return position;

  const Vector2 bmin = r.boundsMin - Vector2{r.margin, r.margin};
  const Vector2 bmax = r.boundsMax + Vector2{r.margin, r.margin};
  // Across, along, and across again: moving along changes the depth, and so where the focus is across.
  for (int pass = 0; pass < 3; ++pass) {
    const bool across = pass != 1;
    Vector2 lo, hi;
    GroundFootprint(r, position, lo, hi);
    const float want = across ? ShiftInto(lo.x, hi.x, bmin.x, bmax.x) : ShiftInto(lo.y, hi.y, bmin.y, bmax.y);
    const Vector3 dir = across ? Vector3::Right() : Vector3::Forward();
    // Toward the focus, the camera must stay well behind it.
    const float ahead = across ? 200.0f : 0.5f * FramedScreenPoint(r, position).z;
    position = position + dir * SafeShift(r, position, dir, across, want, across ? r.safeX : r.safeY, 200.0f, ahead);
  }
  return position;
}

}  // namespace Game
