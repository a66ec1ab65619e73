/*
 * Runs the offer as a small state machine. Update compares the answer of ShouldOffer with what is
 * shown and switches the button on a change. A click leads to Watch, which spends the offer, hides
 * the button and passes the ad layer a callback; that callback ends the wait and, on a reward, has
 * Grant upgrade the player. The player-created event brings in the player, renews the offer and
 * raises playerCount, the number that ties a pending ad to the player it was asked for.
 */
#include "game/ads/RewardedBoost.h"

#include "ads/GameAdManager.h"
#include "game/suction/Player.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace Game {

void RewardedBoost::Describe(Platform::TypeBuilder<RewardedBoost>& t) {
  t.Field("button", &RewardedBoost::button)
      .Field("gameStateController", &RewardedBoost::gameStateController)
      .Field("playerCreated", &RewardedBoost::playerCreated)
      .Field("placement", &RewardedBoost::placement)
      .Saved("Offered", &RewardedBoost::offered)
      .Saved("Used", &RewardedBoost::used)
      .Saved("Waiting", &RewardedBoost::waiting)
      // Whose offer it is; the player's own entries are in the hash.
      .Saved("player", &RewardedBoost::player)
      .LookOnly()
      .Saved("playerCount", &RewardedBoost::playerCount)
      .LookOnly()
      .Method("Watch", &RewardedBoost::Watch);
}

void RewardedBoost::Awake() {
  if (!button || !gameStateController || !playerCreated) {
    GetWorld().GetLog().Error(Label() + ": button, gameStateController and playerCreated must be set");
    return;
  }
  Platform::SceneObject& owner = GetSceneObject();
  // A running game's save holds whether the offer shows.
  if (!GetWorld().IsRestoring()) button->GetSceneObject().SetActive(false);
  const Platform::Ref<RewardedBoost> self(this);
  // The callbacks capture a Ref and not a bare pointer, so each can tell that the component is
  // gone and do nothing.
  owner.AddDisposable(button->OnClickAsObservable().Subscribe([self](const Platform::Unit&) {
    if (RewardedBoost* b = self.Get()) b->Watch();
  }));
  // Each level brings its own player, and with it a new offer.
  owner.AddDisposable(playerCreated->Subscribe([self](Platform::SceneObject* const& o) {
    RewardedBoost* b = self.Get();
    if (!b) return;
    b->player = o ? Platform::Ref<Player>(o->GetComponent<Player>()) : Platform::Ref<Player>();
    ++b->playerCount;
    // waiting is left as it is: an ad still pending from the previous player holds the new offer
    // back until its callback has run.
    b->used = false;
  }));
}

bool RewardedBoost::ShouldOffer() const {
  if (used || waiting || !gameStateController || gameStateController->GameState() != GameStates::Loaded) return false;
  const Player* p = player.Get();
  if (!p || p->SuckingPower() >= Player::kMaxPower) return false;
  auto* ads = Moxel::HcAd::GameAdManager::Existing();
  return ads && !ads->IsRequestInProgress() && ads->rewardedReady();
}

void RewardedBoost::Update() {
  const bool want = ShouldOffer();
  if (want != offered) Show(want);
}

void RewardedBoost::Show(bool on) {
  offered = on;
  if (on) GetWorld().GetLog().Info("rewarded boost offered");
  if (button) button->GetSceneObject().SetActive(on);
}

void RewardedBoost::Watch() {
  auto* ads = Moxel::HcAd::GameAdManager::Existing();
  if (!offered || !ads) return;
  // Set before the request: if the callback ran inside ShowRewardedAd and waiting were set
  // afterwards, it would stay true and block later offers. used stays set even when no reward
  // comes.
  used = true;
  waiting = true;
  Show(false);
  const Platform::Ref<RewardedBoost> self(this);
  const uint32_t forPlayer = playerCount;
  ads->ShowRewardedAd(placement, nullptr, [self, forPlayer](bool granted) {
    RewardedBoost* b = self.Get();
    if (!b) return;
    b->waiting = false;
    if (granted) b->Grant(forPlayer);
  });
}

void RewardedBoost::Grant(uint32_t forPlayer) {
  Player* p = player.Get();
  // A reward that arrives after its level has gone is not carried into the next one.
  if (!p || forPlayer != playerCount) return;
  GetWorld().GetLog().Info("rewarded boost: power " + std::to_string(p->SuckingPower() + 1));
  p->Upgrade();
}

}  // namespace Game
