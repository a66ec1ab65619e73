/*
 * Moves the player from keys or a drag, and turns trigger events of the nozzle into pulls,
 * swallows, score and upgrades. Awake subscribes to the two nozzle colliders; entering the move
 * collider starts a pull, and entering the vertex collider starts a swallow, which calls back into
 * OnSuctionDone when finished. That adds to the score and may call Upgrade, which publishes the
 * new power and shows the matching model. Starting a pull or swallow and scoring all depend on
 * InPlay.
 */
#include "game/suction/Player.h"

#include <cmath>

#include "game/suction/Suckable.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/math/Exact.h"
#include "platform/math/Mathf.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

namespace Game {

using Platform::Key;
using Platform::Vector3;

namespace {
// Distance from the wall contact at which OnCollisionStay puts the player.
constexpr float kWallDistance = 0.61f;
}  // namespace

// Gathers the gaps into a single error line and lets the player run on. References the code can do
// without, such as animator or gameStateController, are not listed.
void Player::ReportMissingData() {
  std::string missing;
  auto need = [&](bool present, const char* field) {
    if (!present) missing += missing.empty() ? field : std::string(", ") + field;
  };
  need(static_cast<bool>(suctionHole), "suctionHole");
  need(static_cast<bool>(vertexSuctionCollider), "vertexSuctionCollider");
  need(static_cast<bool>(moveSuctionCollider), "moveSuctionCollider");
  need(static_cast<bool>(score), "score");
  need(upgradeModels.size() >= 3, "upgradeModels (3 entries)");
  need(upgradeRequirements.size() >= 3, "upgradeRequirements (3 entries)");
  if (!missing.empty()) GetWorld().GetLog().Error(Label() + ": not set: " + missing);
}

void Player::Awake() {
  ReportMissingData();
  if (onPlayerCreated) onPlayerCreated->Raise(&GetSceneObject());
  for (auto& model : upgradeModels)
    if (model) model->SetActive(false);
  // Gives the power and threshold displays their starting values before any upgrade happens.
  PublishPower();

  // The handlers check that this component still exists: it may be removed without its object.
  Platform::Ref<Player> self(this);
  Platform::SceneObject& owner = GetSceneObject();
  if (animator)
    owner.AddDisposable(animator->OnAnimatorIKAsObservable().Subscribe([self](const int&) {
      Player* p = self.Get();
      if (!p || !p->animator || !p->rightHandPoint) return;
      p->animator->SetIKPositionWeight(Platform::AvatarIKGoal::RightHand, 1.0f);
      p->animator->SetIKPosition(Platform::AvatarIKGoal::RightHand, p->rightHandPoint->Position());
    }));
  if (vertexSuctionCollider)
    owner.AddDisposable(
        vertexSuctionCollider->OnTriggerEnterAsObservable().Subscribe([self](Platform::Collider* const& c) {
          if (Player* p = self.Get()) p->OnVertexSuction(c);
        }));
  if (moveSuctionCollider) {
    owner.AddDisposable(
        moveSuctionCollider->OnTriggerEnterAsObservable().Subscribe([self](Platform::Collider* const& c) {
          if (Player* p = self.Get()) p->OnMoveSuction(c);
        }));
    owner.AddDisposable(
        moveSuctionCollider->OnTriggerExitAsObservable().Subscribe([self](Platform::Collider* const& c) {
          if (Player* p = self.Get()) p->OnRelease(c);
        }));
  }
}

void Player::Update() {
  Platform::World& world = GetWorld();
  const Platform::Input& input = world.GetInput();
  Vector3 dir;
  // Opposite arrows cancel out, leaving a zero direction and no movement.
  if (input.GetKey(Key::UpArrow)) dir = dir + Vector3{0, 0, 1};
  if (input.GetKey(Key::DownArrow)) dir = dir - Vector3{0, 0, 1};
  if (input.GetKey(Key::RightArrow)) dir = dir + Vector3{1, 0, 0};
  if (input.GetKey(Key::LeftArrow)) dir = dir - Vector3{1, 0, 0};

  if (!isDragging && input.GetMouseButtonDown(0)) {
    isDragStart = true;
    dragStartPos = input.MousePosition();
    if (animator) animator->Play("Walk");
  }
  // Runs after the press test, so a press can turn into a drag within the same frame.
  if (isDragStart && input.GetMouseButton(0)) isDragging = true;
  if (input.GetMouseButtonUp(0)) {
    if (animator) animator->Play("Idle");
    isDragStart = false;
    isDragging = false;
  } else if (isDragging) {
    // The press point is the centre of a virtual stick; screen y maps to world z.
    const Vector3 pointer = input.MousePosition();
    // Replaces the arrow keys' direction while the drag lasts, even with zero: a pointer resting
    // on the press point makes the player stand still.
    dir = {pointer.x - dragStartPos.x, 0.0f, pointer.y - dragStartPos.y};
  }

  // A zero direction has no heading, so the player keeps its last yaw when it stops.
  if (dir.SqrMagnitude() > 0.0f) {
    Platform::Transform& t = GetTransform();
    // Normalizing makes the speed independent of the drag's length and keeps diagonal walking from
    // being faster.
    t.SetPosition(t.Position() + dir.Normalized() * (speed * world.GetTime().DeltaTime()));
    // Yaw 0 faces +z and grows toward +x: direction (0, 0, 1) gives -90 + 90 = 0, and (1, 0, 0)
    // gives 0 + 90 = 90.
    const float yaw = Platform::Mathf::Atan2(-dir.z, dir.x) * Platform::Mathf::Rad2Deg + 90.0f;
    t.SetEulerAngles({0.0f, yaw, 0.0f});
  }

  if (input.GetKeyDown(Key::Space)) Upgrade();
}

void Player::OnCollisionStay(const Platform::Collision& collision) {
  if (!collision.collider || collision.contactCount <= 0) return;
  if (!collision.collider->GetSceneObject().CompareTag("Wall")) return;
  const Vector3 c = collision.GetContact(0).point;
  // The contact is taken at height 0 and the player is set on the line from it through its present
  // position. With the contact at x 2 and the player at x 1.8, same z and height 0, the player
  // lands at x 1.39.
  const Vector3 p0{c.x, 0.0f, c.z};
  Platform::Transform& t = GetTransform();
  const Vector3 d = t.Position() - p0;
  t.SetPosition(p0 + d.Normalized() * kWallDistance);
}

// Null for an untagged object, which is normal and silent; a tagged object without the component
// is a setup mistake and is logged.
Suckable* Player::SuckableOf(Platform::Collider* other) const {
  if (!other || !other->GetSceneObject().CompareTag("Suckable")) return nullptr;
  Suckable* s = other->GetSceneObject().GetComponent<Suckable>();
  if (!s)
    GetWorld().GetLog().Error("'" + other->GetSceneObject().Name() + "' is tagged Suckable but has no Game::Suckable");
  return s;
}

bool Player::InPlay() const { return !gameStateController || gameStateController->GameState() == GameStates::Started; }

void Player::OnVertexSuction(Platform::Collider* other) {
  if (!InPlay()) return;
  Suckable* s = SuckableOf(other);
  // The power must exceed the need: at power 1 a suckable needing 0 is taken and one needing 1 is
  // not.
  if (!s || s->suckPowerNeeded >= suckingPower) return;
  Platform::Ref<Player> self(this);
  // The callback runs later, from the suckable's own Update, when this component may be gone;
  // hence the checked reference instead of a plain this.
  s->BeginVertexSuction(suctionHole.Get(), [self](Suckable& done) {
    if (Player* p = self.Get()) p->OnSuctionDone(done);
  });
}

void Player::OnMoveSuction(Platform::Collider* other) {
  if (!InPlay()) return;
  Suckable* s = SuckableOf(other);
  if (!s || s->suckPowerNeeded >= suckingPower) return;
  s->BeginMoveSuction(suctionHole.Get());
}

// Not tied to InPlay, so a suckable leaving the nozzle after play has ended is still told to stop.
void Player::OnRelease(Platform::Collider* other) {
  if (!other || !other->GetSceneObject().CompareTag("Suckable")) return;
  if (Suckable* s = other->GetSceneObject().GetComponent<Suckable>()) s->Stop();
}

void Player::OnSuctionDone(Suckable& suckable) {
  if (puffFX) {
    puffFX->GetSceneObject().SetActive(true);
    puffFX->Play();
  }
  // A swallow begun in play may finish after the game has ended: it still gets its puff but no
  // points.
  if (!score || !InPlay()) return;
  // Harder things are worth more: a need of 0 scores 1 point, a need of 2 scores 3.
  score->SetValue(score->Value() + suckable.suckPowerNeeded + 1);
  // Read back: a subscriber (the level, on a winning score) may have rewritten it during the write.
  const size_t index = static_cast<size_t>(suckingPower - 1);
  // The threshold itself is not enough: with an entry of 50, a score of 50 stays and 51 upgrades.
  // One swallow raises the power by one step at most, even if the score passes two thresholds. A
  // power of 0 wraps to a huge index, which the size test rejects.
  if (suckingPower <= 3 && index < upgradeRequirements.size() && score->Value() > upgradeRequirements[index]) Upgrade();
}

void Player::PublishPower() {
  if (suckingPowerValue) suckingPowerValue->SetValue(suckingPower);
  if (nextUpgradeValue) {
    const size_t index = static_cast<size_t>(suckingPower - 1);
    // Shows 0 both at the top power and when the list has no entry for the present power.
    nextUpgradeValue->SetValue(
        suckingPower < kMaxPower && index < upgradeRequirements.size() ? upgradeRequirements[index] : 0);
  }
}

void Player::Upgrade() {
  if (suckingPower >= kMaxPower) return;
  ++suckingPower;
  PublishPower();
  if (suckingPower == kMaxPower && buildingWall) buildingWall->SetActive(false);
  if (upgradeFX) {
    upgradeFX->GetSceneObject().SetActive(true);
    upgradeFX->Play();
  }
  // Power 2 shows entry 0 and power 4 entry 2; there is no model for power 1, whose index wraps
  // and fails the test below.
  const size_t index = static_cast<size_t>(suckingPower - 2);
  if (index >= upgradeModels.size() || !upgradeModels[index]) return;
  Platform::SceneObject& model = *upgradeModels[index];
  model.SetActive(true);
  if (auto* tweens = GetWorld().Get<Platform::Tweens>())
    tweens->ScaleFrom(model.GetTransform(), Vector3{0, 0, 0}, 0.75f, Platform::Ease::OutBack);
}

}  // namespace Game
