#pragma once
#include <array>
#include <functional>
#include <vector>

#include "game/city/Person.h"
#include "game/suction/SuctionSettings.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"

namespace Game {

/// An object the vacuum can take. Pulled across the ground toward the nozzle while in the outer
/// volume, swallowed by the shader's deformation once in the inner one, then deactivated.
class Suckable : public Platform::Behaviour {
 public:
  /// Size class: the vacuum's power must be strictly greater; a swallow scores this + 1.
  int suckPowerNeeded = 0;

  /// Called once when swallowing completes, with this suckable.
  using SuctionDone = std::function<void(Suckable&)>;

  /// Starts swallowing into hole; ignored once swallowing has begun (the first callback stays).
  void BeginVertexSuction(Platform::Transform* hole, SuctionDone onSuctionDone);
  /// Starts the pull toward hole; ignored while swallowing or already pulled.
  void BeginMoveSuction(Platform::Transform* hole);
  /// Ends the pull; a swallow in progress goes on.
  void Stop() { isMoving = false; }

  /// Swallow progress, 0 up to 1 or slightly beyond.
  float State() const { return state; }
  bool IsSucked() const { return isSucked; }
  bool IsBeingPulled() const { return isMoving; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  static void Describe(Platform::TypeBuilder<Suckable>& t) {
    t.Field("settings", &Suckable::settings)
        .Field("suckPowerNeeded", &Suckable::suckPowerNeeded)
        .AtLeast(0)
        .Field("suckTimeModifier", &Suckable::suckTimeModifier)
        .AtLeast(0)
        .Field("isHuman", &Suckable::isHuman)
        .Field("animator", &Suckable::animator)
        .Field("person", &Suckable::person)
        .State("State", &Suckable::State)
        .State("IsSucked", &Suckable::IsSucked)
        .State("IsBeingPulled", &Suckable::IsBeingPulled);
  }

 private:
  void DisplaceVertex(Platform::Renderer& renderer);
  void TurnBackToHole(const Platform::Vector3& holePosition);
  void StartOver();

  Platform::Ref<SuctionSettings> settings;
  float suckTimeModifier = 1.0f;
  bool isHuman = false;
  Platform::Ref<Platform::Animator> animator;
  Platform::Ref<Person> person;

  std::vector<Platform::Ref<Platform::Renderer>> renderers;
  std::vector<bool> castShadowsAtCreation;
  Platform::MaterialPropertyBlock materialPropertyBlock;
  float state = 0.0f;
  Platform::Ref<Platform::Transform> hole;
  std::array<Platform::Vector3, 8> boundCorners{};
  bool isSucked = false;
  bool isMoving = false;
  SuctionDone onSuctionDone;
};

}  // namespace Game
