#include "scatter/BlueNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/Exact.h"
#include "platform/random/Random.h"

namespace ObjectScatter {

using Platform::Vector2;

bool BlueNoise::Sample(Platform::Random& rng, Vector2 min, Vector2 max, float minDistance, std::vector<Vector2>& out) {
  if (!(minDistance > 0.0f) || !std::isfinite(minDistance) || !(max.x >= min.x) || !(max.y >= min.y)) return false;
  // A cell's diagonal is a little under minDistance, so a cell never holds two samples.
  const float cell = minDistance / std::sqrt(2.0f) * 0.999f;
  const double cols = std::floor((static_cast<double>(max.x) - min.x) / cell) + 1.0;
  const double rows = std::floor((static_cast<double>(max.y) - min.y) / cell) + 1.0;
  if (cols * rows > static_cast<double>(kMaxCells)) return false;
  const int gw = static_cast<int>(cols), gh = static_cast<int>(rows);
  // Per cell: the index + 1 of its sample, or 0.
  std::vector<uint32_t> grid(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0u);
  const size_t base = out.size();
  std::vector<uint32_t> active;
  const float r2 = minDistance * minDistance;
  const float inv = 1.0f / cell;
  auto cellOf = [&](Vector2 p, int& cx, int& cy) {
    cx = std::min(gw - 1, static_cast<int>((p.x - min.x) * inv));
    cy = std::min(gh - 1, static_cast<int>((p.y - min.y) * inv));
  };
  auto add = [&](Vector2 p) {
    int cx, cy;
    cellOf(p, cx, cy);
    out.push_back(p);
    const auto index = static_cast<uint32_t>(out.size() - base);
    grid[static_cast<size_t>(cy) * static_cast<size_t>(gw) + static_cast<size_t>(cx)] = index;
    active.push_back(index - 1);
  };
  auto fits = [&](Vector2 p) {
    if (p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y) return false;
    int cx, cy;
    cellOf(p, cx, cy);
    const int x0 = std::max(cx - 2, 0), x1 = std::min(cx + 2, gw - 1);
    const int y0 = std::max(cy - 2, 0), y1 = std::min(cy + 2, gh - 1);
    for (int y = y0; y <= y1; ++y) {
      const uint32_t* row = &grid[static_cast<size_t>(y) * static_cast<size_t>(gw)];
      for (int x = x0; x <= x1; ++x)
        if (const uint32_t k = row[x]) {
          const Vector2 d = out[base + k - 1] - p;
          if (d.x * d.x + d.y * d.y < r2) return false;
        }
    }
    return true;
  };

  const float x = rng.Range(min.x, max.x);
  const float y = rng.Range(min.y, max.y);
  add({x, y});
  int misses = 0;
  // A hair past the minimum, so rounding never puts a candidate closer than minDistance to its parent.
  const float radius = minDistance * 1.0001f;
  const float step = 6.2831853f / static_cast<float>(kCandidates);
  const float cs = Platform::Mathf::Cos(step), sn = Platform::Mathf::Sin(step);
  while (!active.empty()) {
    const int slot = rng.Range(0, static_cast<int>(active.size()));
    const Vector2 p = out[base + active[static_cast<size_t>(slot)]];
    const float start = rng.Range(0.0f, 6.2831853f);
    float dx = Platform::Mathf::Cos(start), dy = Platform::Mathf::Sin(start);
    bool found = false;
    for (int k = 0; k < kCandidates; ++k) {
      const Vector2 c{p.x + dx * radius, p.y + dy * radius};
      if (fits(c)) {
        add(c);
        found = true;
        break;
      }
      const float nx = dx * cs - dy * sn;
      dy = dx * sn + dy * cs;
      dx = nx;
    }
    if (!found) {
      active[static_cast<size_t>(slot)] = active.back();
      active.pop_back();
    }
    // A chain that dies in a narrow area (a sidewalk strip, the arm of an L) leaves gaps its ring
    // candidates cannot reach: darts anywhere in the rectangle start new chains until kDarts miss in a row.
    while (active.empty() && misses < kDarts) {
      const float dx0 = rng.Range(min.x, max.x);
      const float dy0 = rng.Range(min.y, max.y);
      if (fits({dx0, dy0})) {
        add({dx0, dy0});
        misses = 0;
      } else {
        ++misses;
      }
    }
  }
  return true;
}

}  // namespace ObjectScatter
