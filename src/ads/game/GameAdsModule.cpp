/*
 * Registers the game's two ad components with the type registry, each under its
 * namespace-qualified name; the world is not touched.
 */
#include "ads/game/GameAdsModule.h"

#include "ads/game/AdMoments.h"
#include "ads/game/InterstitialBreak.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

void RegisterGameAds(Platform::World& /*world*/, Platform::TypeRegistry& types) {
  types.Component<AdMoments>("Game::AdMoments");
  types.Component<InterstitialBreak>("Game::InterstitialBreak");
}

}  // namespace Game
