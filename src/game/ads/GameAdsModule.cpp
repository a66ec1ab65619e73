/*
 * Registers the three ad components with the type registry under their qualified names, by which
 * they can then be looked up; the world is unused.
 */
#include "game/ads/GameAdsModule.h"

#include "game/ads/AdMoments.h"
#include "game/ads/InterstitialBreak.h"
#include "game/ads/RewardedBoost.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

void RegisterGameAds(Platform::World& /*world*/, Platform::TypeRegistry& types) {
  types.Component<AdMoments>("Game::AdMoments");
  types.Component<InterstitialBreak>("Game::InterstitialBreak");
  types.Component<RewardedBoost>("Game::RewardedBoost");
}

}  // namespace Game
