/*
 * Turns a renderer's world bounds, the hole position and the swallow progress into shader inputs.
 * Suckable calls it every frame of a swallow and SuckTest when its slider value changes. It keeps
 * no state besides the cached property ids.
 */
#include "game/suction/SwallowShader.h"

#include <limits>

#include "game/suction/SuctionSettings.h"
#include "platform/render/Shader.h"

namespace Game {

using Platform::Vector3;

const SwallowShaderIds& SwallowShaderIds::Get() {
  // Filled by position, so this order must match the field order in SwallowShaderIds. The static
  // is initialised on the first call.
  static const SwallowShaderIds ids{
      Platform::Shader::PropertyToID("_Hole"),    Platform::Shader::PropertyToID("_Max"),
      Platform::Shader::PropertyToID("_Min"),     Platform::Shader::PropertyToID("_MinEase"),
      Platform::Shader::PropertyToID("_MaxEase"), Platform::Shader::PropertyToID("_MinYFactor")};
  return ids;
}

void FeedSwallowShader(Platform::Renderer& renderer, const Vector3& hole, const SuctionSettings& settings, float t,
                       Platform::MaterialPropertyBlock& block, std::array<Vector3, 8>& corners) {
  const SwallowShaderIds& ids = SwallowShaderIds::Get();
  const Platform::Bounds bounds = renderer.GetBounds();
  const Vector3 mn = bounds.Min(), mx = bounds.Max();
  corners[0] = mn;
  corners[1] = mx;
  corners[2] = {mn.x, mn.y, mx.z};
  corners[3] = {mn.x, mx.y, mn.z};
  corners[4] = {mx.x, mn.y, mn.z};
  corners[5] = {mn.x, mx.y, mx.z};
  corners[6] = {mx.x, mn.y, mx.z};
  corners[7] = {mx.x, mx.y, mn.z};
  // Starting from the infinities lets the first corner set both values. With the hole at the
  // origin and bounds from (1, 0, 0) to (2, 1, 2), the results are 1 and 3.
  float maxDist = -std::numeric_limits<float>::infinity();
  float minDist = std::numeric_limits<float>::infinity();
  for (const Vector3& c : corners) {
    const float d = Vector3::Distance(c, hole);
    if (d > maxDist) maxDist = d;
    if (d < minDist) minDist = d;
  }
  const float maxEase = settings.MaxSuctionCurve.Evaluate(t);
  const float minEase = settings.MinSuctionCurve.Evaluate(t);
  const float yFactor = settings.YFactorCurve.Evaluate(t);
  const int slots = renderer.GetMaterialCount();
  for (int i = 0; i < slots; ++i) {
    // The slot's current block is read first, so properties set by other code survive when the
    // block is written back.
    renderer.GetPropertyBlock(block, i);
    block.SetVector(ids.hole, {hole.x, hole.y, hole.z, 1.0f});
    block.SetFloat(ids.max, maxDist);
    block.SetFloat(ids.min, minDist);
    block.SetFloat(ids.maxEase, maxEase);
    block.SetFloat(ids.minEase, minEase);
    block.SetFloat(ids.minYFactor, yFactor);
    renderer.SetPropertyBlock(block, i);
    block.Clear();
  }
}

}  // namespace Game
