#pragma once
#include <array>

#include "game/suction/SuctionSettings.h"
#include "platform/core/Component.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"

namespace Game {

/// Tuning bench for the swallow: shows one mesh drawn toward hole at the progress `state` (a 0..1 slider,
/// also in the dev overlay), by feeding its materials what a swallowing suckable would send.
class SuckTest : public Platform::Behaviour {
 public:
  /// Progress shown; the dev overlay's slider writes it.
  float State() const { return state; }

  void Awake() override;
  void Update() override;

  static void Describe(Platform::TypeBuilder<SuckTest>& t) {
    t.Field("settings", &SuckTest::settings)
        .Field("hole", &SuckTest::hole)
        .Field("meshRenderer", &SuckTest::meshRenderer)
        .Field("state", &SuckTest::state);
  }

 private:
  void SetState(float t);

  Platform::Ref<SuctionSettings> settings;
  Platform::Ref<Platform::Transform> hole;
  Platform::Ref<Platform::MeshRenderer> meshRenderer;
  float state = 0.0f;
  Platform::MaterialPropertyBlock materialPropertyBlock;
  std::array<Platform::Vector3, 8> boundCorners{};
  float lastState = 0.0f;
};

}  // namespace Game
