#pragma once
#include <memory>
#include <string>

namespace Platform {
class DevPanelCanvas;
}

namespace Moxel::HcAd {

class GameAdManager;

/// What the Ads panel remembers between frames: the outcome of the last request made from it.
struct AdsPanelState {
  std::string lastRequest = "none";
};

/// Adds the "Ads" panel to the world's dev overlay (F1), if the world has one; it goes with the manager.
void AddAdsDevPanel(GameAdManager& manager);
/// Draws the panel: the state machine's state, last error, load states and timers, timeout count, the
/// interstitial timer and interval; buttons request an interstitial or a rewarded ad, start the banner
/// and simulate a timeout. It only reads: drawing never asks the SDK for readiness or moves a timer.
void DrawAdsPanel(GameAdManager& manager, Platform::DevPanelCanvas& canvas,
                  const std::shared_ptr<AdsPanelState>& state);

}  // namespace Moxel::HcAd
