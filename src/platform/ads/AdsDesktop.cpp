#include "platform/ads/AdsDesktop.h"

#include <memory>

#include "platform/ads/AdPlatformModule.h"
#include "platform/core/World.h"

namespace Platform {

void DesktopAdMediationSdk::InitializeSdk(const std::vector<std::string>&) {
  if (told_) return;
  told_ = true;
  GetWorld().GetLog().Info("advertising is not available on this platform");
}

void RegisterAdPlatform(World& world) {
  if (!world.Get<AdMediationSdk>()) {
    auto& sdk = world.AddSystem(std::make_unique<DesktopAdMediationSdk>(world));
    world.Alias<AdMediationSdk>(sdk);
  }
  if (!world.Get<AttributionSdk>()) {
    auto& sdk = world.AddSystem(std::make_unique<DesktopAttributionSdk>());
    world.Alias<AttributionSdk>(sdk);
  }
}

}  // namespace Platform
