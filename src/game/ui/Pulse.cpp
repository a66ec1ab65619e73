/*
 * Multiplies an object's x and y scale by a sine wave each frame, around a rest scale taken in
 * OnEnable and put back in OnDisable.
 */
#include "game/ui/Pulse.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/math/Exact.h"
#include "platform/math/Mathf.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game::UI {

void Pulse::Describe(Platform::TypeBuilder<Pulse>& t) {
  t.Field("amplitude", &Pulse::amplitude).Range(0, 1).Field("periodSeconds", &Pulse::periodSeconds).AtLeast(0);
  // The scale in the hash shows both.
  t.Saved("restScale", &Pulse::restScale).LookOnly().Saved("phase", &Pulse::phase).LookOnly();
}

void Pulse::OnEnable() {
  if (GetWorld().IsRestoring()) return;  // the save holds the breath in progress
  restScale = GetTransform().LocalScale();
  phase = 0.0f;
}

// Left in mid-breath, the scale would be taken as the new rest scale by the next OnEnable, and the
// object's size would drift.
void Pulse::OnDisable() { GetTransform().SetLocalScale(restScale); }

void Pulse::Update() {
  phase += GetWorld().GetTime().UnscaledDeltaTime() / std::max(periodSeconds, 0.05f);
  // Keeps only the fraction of a cycle, so 1.2 becomes 0.2 and the phase does not lose precision
  // over time.
  phase -= std::floor(phase);
  const float k = 1.0f + amplitude * Platform::Mathf::Sin(phase * 2.0f * Platform::Mathf::PI);
  GetTransform().SetLocalScale({restScale.x * k, restScale.y * k, restScale.z});
}

}  // namespace Game::UI
