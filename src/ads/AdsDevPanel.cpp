/*
 * Shows the ad layer's live state in a developer panel and offers buttons that send requests
 * through the manager. AddAdsDevPanel registers a draw callback holding a Ref to the manager and a
 * shared state object, and each draw passes both to DrawAdsPanel. The outcome of a request comes
 * back through callbacks, at once or many frames later, so it is kept in the shared state and
 * appears the next time the panel is drawn.
 */
#include "ads/AdsDevPanel.h"

#include <cstdio>
#include <limits>

#include "ads/AdSdkWrapper.h"
#include "ads/AdSdkWrapperDummy.h"
#include "ads/GameAdManager.h"
#include "platform/app/DevOverlay.h"

namespace Moxel::HcAd {

namespace {

// Prints a timer, treating values near either float limit as markers instead of times. For
// example, disableAd sets the interstitial timer to the lowest float, which prints as "disabled",
// while 1.5 prints as "1.50 s".
std::string Seconds(float s) {
  if (s >= std::numeric_limits<float>::max() * 0.5f) return "-";
  if (s <= -std::numeric_limits<float>::max() * 0.5f) return "disabled";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", static_cast<double>(s));
  return buf;
}

const char* YesNo(bool b) { return b ? "yes" : "no"; }

}  // namespace

void AddAdsDevPanel(GameAdManager& manager) {
  auto* dev = manager.GetWorld().Get<Platform::DevOverlay>();
  if (!dev) return;
  auto state = std::make_shared<AdsPanelState>();
  Platform::Ref<GameAdManager> ref(&manager);
  dev->AddPanel(
      "Ads",
      [ref, state](Platform::DevPanelCanvas& canvas) {
        // The Ref gives null once the manager is destroyed, so a late draw does nothing.
        if (GameAdManager* m = ref.Get()) DrawAdsPanel(*m, canvas, state);
      },
      &manager.GetSceneObject());
}

void DrawAdsPanel(GameAdManager& manager, Platform::DevPanelCanvas& canvas,
                  const std::shared_ptr<AdsPanelState>& state) {
  AdManager& inner = manager.Inner();
  AdSdkWrapperBase* wrapper = inner.Wrapper();
  // Before Initialize there is no wrapper; both casts then give null and the last branch below
  // reports it.
  auto* dummy = dynamic_cast<AdSdkWrapperDummy*>(wrapper);
  auto* real = dynamic_cast<AdSdkWrapper*>(wrapper);

  canvas.Text(std::string("state: ") + ToString(inner.State()) + "   last error: " + ToString(inner.LastError()));
  if (dummy) {
    // IsSdkReadyYet only reads the flag. The simulation's SdkReady takes a random draw per query
    // and may turn the flag on, so calling it here would let the open panel change the run.
    canvas.Text(std::string("simulation; SDK ready: ") + YesNo(dummy->IsSdkReadyYet()));
    canvas.Text(std::string("interstitial: ") + ToString(dummy->InterstitialLoadState()) + ", load timer " +
                Seconds(dummy->InterstitialLoadTimer()));
    canvas.Text(std::string("rewarded: ") + ToString(dummy->RewardedLoadState()) + ", load timer " +
                Seconds(dummy->RewardedLoadTimer()));
    canvas.Text("on screen: start timer " + Seconds(dummy->StartTimer()) + ", end timer " + Seconds(dummy->EndTimer()));
  } else if (real) {
    canvas.Text(std::string("mediation SDK; ready: ") + YesNo(real->SdkReady()));
    // This depends on the order of the StateType values: units are queried only from Idle upwards.
    if (inner.State() >= AdManager::StateType::Idle) {
      canvas.Text(std::string("interstitial ready: ") + YesNo(real->InterstitialReady()));
      canvas.Text(std::string("rewarded ready: ") + YesNo(real->RewardedReady()));
    }
  } else {
    canvas.Text("no SDK wrapper yet");
  }
  canvas.Text("delayed load: interstitial " + Seconds(inner.InterstitialDelayedLoadTimer()) + ", rewarded " +
              Seconds(inner.RewardedDelayedLoadTimer()));
  canvas.Text(std::string("rewarded ready (cached): ") + YesNo(inner.RewardedReadyCached()) + ", next read in " +
              Seconds(inner.RewardedReadyFetchTimer() > 0.0f ? inner.RewardedReadyFetchTimer() : 0.0f));
  canvas.Text("timeouts: " + std::to_string(inner.TimeoutCount()) +
              "   load failures: " + std::to_string(inner.LoadFailCount()));
  canvas.Text("interstitial timer " + Seconds(manager.InterstitialTimer()) + " / interval " +
              Seconds(manager.InterstitialFrequency()) +
              (manager.IsInterstitialTimerEnabled() ? " (running)" : " (stopped)"));
  canvas.Text(std::string("banner: ") + (inner.BannerVisible() ? "shown" : "not shown") +
              "   request in progress: " + YesNo(manager.IsRequestInProgress()));
  canvas.Text("last request: " + state->lastRequest);

  // The returned callback shares ownership of the state, so it can still write its result after
  // the panel is gone. It keeps only the pointer in what, so pass string literals.
  auto report = [state](const char* what) {
    return [state, what](bool ok) {
      state->lastRequest = std::string(what) + (ok ? " ended normally" : " ended with false");
    };
  };
  if (canvas.Button("Request interstitial")) {
    // Set before the call, because a refused request reports its end at once and that result must
    // not be overwritten.
    state->lastRequest = "interstitial requested";
    manager.ShowInterstitial([state] { state->lastRequest = "interstitial on screen"; }, report("interstitial"));
  }
  canvas.SameLine();
  if (canvas.Button("Request rewarded")) {
    state->lastRequest = "rewarded requested";
    manager.ShowRewardedAd(
        "DevPanel", [state] { state->lastRequest = "rewarded on screen"; }, report("rewarded"));
  }
  if (canvas.Button("Start banner")) manager.TryStartBanner();
  canvas.SameLine();
  if (canvas.Button("Simulate timeout")) manager.OnTimeout();
}

}  // namespace Moxel::HcAd
