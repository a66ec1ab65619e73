/*
 * Expands a 32-bit seed into four state words, steps them once per draw, and scales the resulting
 * 32-bit numbers into int and float ranges.
 */
#include "platform/random/Random.h"

#include <cstddef>

namespace Platform {

static uint32_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}

static inline uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

void Random::Seed(uint32_t seed) {
  uint64_t x = seed;
  for (auto& s : s_) s = SplitMix(x);
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

void Random::SetState(const State& state) {
  for (std::size_t i = 0; i < 4; ++i) s_[i] = state[i];
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextUInt() {
  // The result comes from the state before the step, and t must be taken before s_[1] changes.
  const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Takes the high half of a 64-bit product: for Range(10, 20), a draw of 0x80000000 gives 5, so
  // 15.
  return static_cast<int>(minInclusive + static_cast<int64_t>((static_cast<uint64_t>(NextUInt()) * span) >> 32));
}

// 24 bits fit a float exactly; the largest, 0xFFFFFF, gives 1.
float Random::Value() { return static_cast<float>(NextUInt() >> 8) / static_cast<float>(0xFFFFFF); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace Platform
