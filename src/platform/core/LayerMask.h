#pragma once
#include <cstdint>

namespace Platform {

/// A set of layers (bit i = layer i); everything by default.
struct LayerMask {
  uint32_t value = 0xFFFFFFFFu;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  bool operator==(const LayerMask&) const = default;
};

}  // namespace Platform
