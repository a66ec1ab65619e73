/*
 * Runs one ad break at a time: Begin asks for the ad, its callbacks and the clock in Update
 * compete to end it, and Finish closes it and raises the event. Whichever comes first wins,
 * because the others find running false or an outdated generation.
 */
#include "game/ads/InterstitialBreak.h"

#include "ads/GameAdManager.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

void InterstitialBreak::Describe(Platform::TypeBuilder<InterstitialBreak>& t) {
  t.Field("levelNumber", &InterstitialBreak::levelNumber)
      .Field("beginTimeoutSeconds", &InterstitialBreak::beginTimeoutSeconds)
      .AtLeast(0)
      .Field("endTimeoutSeconds", &InterstitialBreak::endTimeoutSeconds)
      .AtLeast(0)
      .Field("finishedEvent", &InterstitialBreak::finishedEvent)
      .Method("Begin", &InterstitialBreak::Begin);
}

void InterstitialBreak::Start() {
  if (!levelNumber) GetWorld().GetLog().Error(Label() + ": levelNumber is not set; no level is skipped");
}

void InterstitialBreak::Begin() {
  if (running) return;
  Platform::World& world = GetWorld();
  Moxel::HcAd::GameAdManager* ads = Moxel::HcAd::GameAdManager::Existing();
  // Levels won so far: the level number counts from 0 and still names the level just won.
  const int won = levelNumber ? levelNumber->Value() + 1 : 0;
  // Level number 2 means 3 levels won: a skip count of 3 goes straight on, a count of 2 asks for
  // an ad.
  if (world.IsApplicationPaused() || !ads || !ads->ready() || won <= ads->AdSkipLevelCount()) {
    finishedEvent.Invoke();
    return;
  }
  // Set up before the request, so a callback arriving during the call already finds the break
  // running.
  running = true;
  onScreen = false;
  waitedSeconds = 0.0f;
  const uint32_t mine = ++generation;
  const Platform::Ref<InterstitialBreak> self(this);
  ads->ShowInterstitial(
      [self, mine] {
        InterstitialBreak* b = self.Get();
        if (!b || b->generation != mine || !b->running) return;
        b->onScreen = true;
        // The clock restarts, as time on screen has its own limit.
        b->waitedSeconds = 0.0f;
      },
      [self, mine](bool) {
        InterstitialBreak* b = self.Get();
        if (b && b->generation == mine && b->running) b->Finish();
      });
}

void InterstitialBreak::Update() {
  if (!running) return;
  waitedSeconds += GetWorld().GetTime().UnscaledDeltaTime();
  if (waitedSeconds < (onScreen ? endTimeoutSeconds : beginTimeoutSeconds)) return;
  GetWorld().GetLog().Info(std::string("InterstitialBreak: the ad took too long ") +
                           (onScreen ? "on screen" : "to come on screen") + "; going on");
  if (auto* ads = Moxel::HcAd::GameAdManager::Existing()) ads->OnTimeout();
  // The state machine ends the request itself when it was serving it; if it was not, go on anyway.
  if (running) Finish();
}

void InterstitialBreak::Finish() {
  // State is cleared before the event, so a listener may call Begin again at once.
  running = false;
  onScreen = false;
  ++generation;
  finishedEvent.Invoke();
}

}  // namespace Game
