/*
 * Prepares a world for ads: it sets up the platform services and build settings first, then
 * registers the saved structs, their enum and the components with the type registry.
 */
#include "ads/AdsModule.h"

#include "ads/AdStarter.h"
#include "ads/GameAdManager.h"
#include "ads/MediationDebuggerButton.h"
#include "ads/SecretConfig.h"
#include "ads/SimpleAdManager.h"
#include "platform/ads/AdPlatformModule.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/task/TaskModule.h"

namespace Moxel {

void RegisterAds(Platform::World& world, Platform::TypeRegistry& types) {
  Platform::RegisterAdPlatform(world);
  Platform::RegisterTasks(world);
  HcAd::Secret::SecretConfigRegistry& settings = HcAd::Secret::SecretConfigRegistry::Of(world);
  if (!settings.HasRegistration()) HcAd::Secret::RegisterBuildSecretConfig(settings);
  types.Struct<AdManager::Progress>("Moxel::AdManager::Progress");
  // Names and numbers repeat the enum in AdSdkWrapperDummy, so a state added there needs an entry
  // here.
  types.Enum<AdSdkWrapperDummy::LoadState>("Moxel::AdSdkWrapperDummy::LoadState",
                                           {{"None", 0}, {"Loading", 1}, {"Ready", 2}});
  types.Struct<AdSdkWrapperDummy::Progress>("Moxel::AdSdkWrapperDummy::Progress");
  // Nests the two Progress structs registered above, as its machine and simulation fields.
  types.Struct<HcAd::GameAdManager::Progress>("Moxel::HcAd::GameAdManager::Progress");
  types.Component<HcAd::GameAdManager>("Moxel::HcAd::GameAdManager");
  types.Component<Game::AdStarter>("Game::AdStarter");
  types.Component<Game::UI::MediationDebuggerButton>("Game::UI::MediationDebuggerButton");
  types.Component<HcAd::AdManager>("Moxel::HcAd::AdManager");
  types.Component<HcAd::AdKicker>("Moxel::HcAd::AdKicker");
}

}  // namespace Moxel
