#pragma once
#include <cstddef>
#include <vector>

#include "platform/math/Vector.h"

namespace Platform {
class Random;
}  // namespace Platform

namespace ObjectScatter {

/// Poisson-disk ("blue noise") sampling of a rectangle: points at least minDistance apart that fill it
/// until no more fit. Bridson's algorithm with the candidates on the ring of radius minDistance (evenly
/// spaced from a random start angle), which packs tighter than random radii and needs one sine and
/// cosine per tried point instead of one per candidate; when every chain has died, random darts start
/// new ones, so narrow rectangles (a sidewalk strip) fill as well as wide ones.
class BlueNoise {
 public:
  /// Largest grid the sampler builds (cells of minDistance / sqrt 2); a finer request is refused.
  static constexpr size_t kMaxCells = size_t{1} << 24;
  /// Candidates tried around a point before it retires.
  static constexpr int kCandidates = 16;
  /// Darts in a row that must miss before the rectangle counts as full.
  static constexpr int kDarts = 32;

  /// Appends the samples of [min, max] to out in generation order. Draws from rng: the first point
  /// (x, then y), then per step the active point's index and the start angle, and whenever no point is
  /// active the darts (x, then y). False (nothing drawn)
  /// when minDistance is not positive and finite or the grid would exceed kMaxCells.
  static bool Sample(Platform::Random& rng, Platform::Vector2 min, Platform::Vector2 max, float minDistance,
                     std::vector<Platform::Vector2>& out);
};

}  // namespace ObjectScatter
