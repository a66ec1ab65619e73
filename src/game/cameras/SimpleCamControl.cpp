/*
 * Shifts the object at 2 units per second from the keys that are held.
 */
#include "game/cameras/SimpleCamControl.h"

#include "platform/core/World.h"

using Platform::Key;

void SimpleCamControl::Update() {
  const Platform::Input& in = GetWorld().GetInput();
  Platform::Transform& t = GetTransform();
  const float step = 2.0f * GetWorld().GetTime().DeltaTime();
  // The bound is tested before the step, so the last step may end slightly beyond it.
  if (in.GetKey(Key::LeftArrow) || (in.GetKey(Key::A) && t.Position().z <= 2.0f)) t.Translate({-step, 0.0f, 0.0f});
  if (in.GetKey(Key::RightArrow) || (in.GetKey(Key::D) && t.Position().z >= -7.5f)) t.Translate({step, 0.0f, 0.0f});
}
