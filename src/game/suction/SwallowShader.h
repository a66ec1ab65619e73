#pragma once
#include <array>
#include <cstddef>

#include "platform/math/Vector.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"

namespace Game {

class SuctionSettings;

/// Ids of the swallow shader's inputs, resolved once per process.
struct SwallowShaderIds {
  /// How many inputs FeedSwallowShader sets per material slot.
  static constexpr size_t kCount = 6;
  int hole, max, min, minEase, maxEase, minYFactor;
  static const SwallowShaderIds& Get();
};

/// Feeds the swallow inputs of one renderer for progress t: the hole, the farthest and nearest corner
/// distances of its world bounds, and the three curves at t, on every material slot. block and corners
/// are the caller's scratch, so the per-frame path allocates nothing.
void FeedSwallowShader(Platform::Renderer& renderer, const Platform::Vector3& hole, const SuctionSettings& settings,
                       float t, Platform::MaterialPropertyBlock& block, std::array<Platform::Vector3, 8>& corners);

}  // namespace Game
