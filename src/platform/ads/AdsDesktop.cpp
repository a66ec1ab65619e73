/*
 * Installs the mediation and attribution systems for the build target: the browser build gets the
 * SDK backed by the page, other builds the one that only logs.
 */
#include "platform/ads/AdsDesktop.h"

#include <memory>

#include "platform/ads/AdPlatformModule.h"
#include "platform/core/World.h"
#ifdef __EMSCRIPTEN__
#include "platform/ads/AdsWeb.h"
#endif

namespace Platform {

void DesktopAdMediationSdk::InitializeSdk(const std::vector<std::string>&) {
  if (told_) return;
  told_ = true;
  GetWorld().GetLog().Info("advertising is not available on this platform");
}

void RegisterAdPlatform(World& world) {
  // The lookup comes before the add, so an SDK registered earlier is kept; the alias makes the new
  // system reachable through its interface type.
  if (!world.Get<AdMediationSdk>()) {
#ifdef __EMSCRIPTEN__
    auto& sdk = world.AddSystem(std::make_unique<WebAdMediationSdk>(world));
#else
    auto& sdk = world.AddSystem(std::make_unique<DesktopAdMediationSdk>(world));
#endif
    world.Alias<AdMediationSdk>(sdk);
  }
  if (!world.Get<AttributionSdk>()) {
    auto& sdk = world.AddSystem(std::make_unique<DesktopAttributionSdk>());
    world.Alias<AttributionSdk>(sdk);
  }
}

}  // namespace Platform
