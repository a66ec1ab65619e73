#pragma once
#include <array>
#include <cstdint>

namespace Platform {

/// The shared seedable generator (xoshiro128**). Integer ranges exclude max; float ranges include both ends.
class Random {
 public:
  explicit Random(uint32_t seed = 1) { Seed(seed); }
  void Seed(uint32_t seed);
  uint32_t NextUInt();
  /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  /// Float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  /// Float in [0, 1].
  float Value();

  /// The generator's whole state: a copy set back with SetState continues the same sequence.
  using State = std::array<uint32_t, 4>;
  State GetState() const { return {s_[0], s_[1], s_[2], s_[3]}; }
  /// An all-zero state (which would repeat zeros for ever) is replaced as Seed does.
  void SetState(const State& state);

 private:
  uint32_t s_[4];
};

}  // namespace Platform
