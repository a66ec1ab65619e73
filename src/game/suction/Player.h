#pragma once
#include <vector>

#include "game/flow/GameEvents.h"
#include "game/flow/GameStateController.h"
#include "game/flow/ReactiveValue.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"

namespace Game {

class Suckable;

/// The character carrying the vacuum: walks from arrow keys or a drag (the press point is the centre of
/// a virtual stick), is pushed out of walls, starts the pull and the swallow of suckables entering the
/// nozzle's two trigger volumes, adds each swallow to the score and upgrades the vacuum at thresholds.
class Player : public Platform::Behaviour {
 public:
  static constexpr int kMaxPower = 4;
  /// Current sucking power, 1 to 4.
  int SuckingPower() const { return suckingPower; }
  /// Raises the power one step (none at the top), as a threshold does: the wall, the effect, the model.
  void Upgrade();
  /// Score thresholds: entry power − 1 is the score to exceed to leave that power.
  const std::vector<int>& UpgradeRequirements() const { return upgradeRequirements; }

  void Awake() override;
  void Update() override;
  void OnCollisionStay(const Platform::Collision& collision) override;

  static void Describe(Platform::TypeBuilder<Player>& t) {
    t.Field("onPlayerCreated", &Player::onPlayerCreated)
        .Field("speed", &Player::speed)
        .AtLeast(0)
        .Field("suctionHole", &Player::suctionHole)
        .Field("vertexSuctionCollider", &Player::vertexSuctionCollider)
        .Field("moveSuctionCollider", &Player::moveSuctionCollider)
        .Field("animator", &Player::animator)
        .Field("puffFX", &Player::puffFX)
        .Field("rightHandPoint", &Player::rightHandPoint)
        .Field("suckingPower", &Player::suckingPower)
        .AtLeast(0)
        .Field("buildingWall", &Player::buildingWall)
        .Field("upgradeModels", &Player::upgradeModels)
        .Field("upgradeFX", &Player::upgradeFX)
        .Field("upgradeRequirements", &Player::upgradeRequirements)
        .AtLeast(0)
        .Field("score", &Player::score)
        .Field("suckingPowerValue", &Player::suckingPowerValue)
        .Field("nextUpgradeValue", &Player::nextUpgradeValue)
        .Field("gameStateController", &Player::gameStateController);
  }

 private:
  void OnVertexSuction(Platform::Collider* other);
  void OnMoveSuction(Platform::Collider* other);
  void OnRelease(Platform::Collider* other);
  void OnSuctionDone(Suckable& suckable);
  Suckable* SuckableOf(Platform::Collider* other) const;
  void ReportMissingData();
  void PublishPower();
  bool InPlay() const;

  Platform::Ref<SceneObjectEventBroadcaster> onPlayerCreated;
  float speed = 0.0f;
  Platform::Ref<Platform::Transform> suctionHole;
  Platform::Ref<Platform::Collider> vertexSuctionCollider;
  Platform::Ref<Platform::Collider> moveSuctionCollider;
  Platform::Ref<Platform::Animator> animator;
  Platform::Ref<Platform::ParticleSystem> puffFX;
  Platform::Ref<Platform::Transform> rightHandPoint;
  int suckingPower = 1;
  Platform::Ref<Platform::SceneObject> buildingWall;
  std::vector<Platform::Ref<Platform::SceneObject>> upgradeModels;
  Platform::Ref<Platform::ParticleSystem> upgradeFX;
  std::vector<int> upgradeRequirements;
  Platform::Ref<IntValue> score;
  /// Optional: where the power and the score to pass for the next upgrade (0 at the top) are shown to
  /// the rest of the game (camera zoom, HUD).
  Platform::Ref<IntValue> suckingPowerValue;
  Platform::Ref<IntValue> nextUpgradeValue;
  /// Optional: when set, the vacuum pulls, swallows and scores only while the game is Started (people
  /// walking into the nozzle under "Tap to play" or after the win score nothing).
  Platform::Ref<GameStateController> gameStateController;

  Platform::Vector3 dragStartPos;
  bool isDragStart = false;
  bool isDragging = false;
};

}  // namespace Game
