/*
 * Feeds one mesh the swallow shader's values whenever the progress changes, whether the scene or
 * the dev overlay's slider changed it. The slider only writes state; Update notices the difference
 * and does the feeding.
 */
#include "game/suction/SuckTest.h"

#include <cmath>

#include "game/suction/SwallowShader.h"
#include "platform/app/DevOverlay.h"
#include "platform/core/World.h"

namespace Game {

void SuckTest::Awake() {
  if (!settings || !hole || !meshRenderer)
    GetWorld().GetLog().Error(Label() + ": settings, hole and meshRenderer must be set");
  // The overlay holds these functions, so they check that the component still exists.
  Platform::Ref<SuckTest> self(this);
  Platform::DevOverlay::Get(GetWorld())
      .AddSlider(
          "Swallow progress (" + GetSceneObject().Name() + ")", [self] { return self ? self->state : 0.0f; },
          [self](float v) {
            if (self) self->state = v;
          },
          0.0f, 1.0f, &GetSceneObject());
}

void SuckTest::Update() {
  // lastState starts at 0, so a non-zero progress set in the scene is fed on the first Update.
  if (std::fabs(lastState - state) > 0.0001f) SetState(state);
  lastState = state;
}

void SuckTest::SetState(float t) {
  if (!settings || !hole || !meshRenderer) return;
  FeedSwallowShader(*meshRenderer, hole->Position(), *settings, t, materialPropertyBlock, boundCorners);
}

}  // namespace Game
