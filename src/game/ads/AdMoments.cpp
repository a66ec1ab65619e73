/*
 * Wraps the scene's two game channels and its level number as streams and passes them to the ad
 * manager, on start and again after a restore.
 */
#include "game/ads/AdMoments.h"

#include "ads/GameAdManager.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

namespace {

// A stream over a channel or value asset that may be unloaded: subscribing to a gone one is a no-op.
template <class T, class A>
Platform::Observable<T> StreamOf(const Platform::Ref<A>& source) {
  // The reference is captured by value and resolved at the moment of subscribing, not when the
  // stream is built.
  return Platform::Observable<T>([source](std::function<void(const T&)> cb) {
    A* s = source.Get();
    return s ? s->Subscribe(std::move(cb)) : Platform::Disposable();
  });
}

}  // namespace

void AdMoments::Describe(Platform::TypeBuilder<AdMoments>& t) {
  t.Field("gameStartedEvent", &AdMoments::gameStartedEvent)
      .Field("gameEndedEvent", &AdMoments::gameEndedEvent)
      .Field("levelNumber", &AdMoments::levelNumber);
}

void AdMoments::Start() { HandOver(false); }

void AdMoments::HandOver(bool resumed) {
  bool complete = true;
  // Logs each missing field instead of stopping at the first; a single gap then keeps all three
  // streams back.
  auto require = [&](bool set, const char* field) {
    if (set) return;
    complete = false;
    GetWorld().GetLog().Error(Label() + ": " + field + " is not set; the ad policy gets no game moments");
  };
  require(static_cast<bool>(gameStartedEvent), "gameStartedEvent");
  require(static_cast<bool>(gameEndedEvent), "gameEndedEvent");
  require(static_cast<bool>(levelNumber), "levelNumber");
  if (!complete) return;
  // The flag carried by the game-ended event is dropped, as the policy just needs the moment.
  Moxel::HcAd::GameAdManager::Instance().InitializeStream(
      StreamOf<Platform::Unit>(gameStartedEvent),
      StreamOf<bool>(gameEndedEvent).Select([](const bool&) { return Platform::Unit{}; }), StreamOf<int>(levelNumber),
      resumed);
}

}  // namespace Game
