/*
 * Hands out ad settings through a registry kept in the world; asking for it first adds an empty
 * one, whose Create() yields the base settings.
 */
#include "ads/SecretConfig.h"

#include "platform/core/World.h"

namespace Moxel::HcAd::Secret {

std::unique_ptr<SecretConfig> SecretConfigRegistry::Create() const {
  return factory ? factory() : std::make_unique<SecretConfig>();
}

SecretConfigRegistry& SecretConfigRegistry::Of(Platform::World& world) {
  if (auto* r = world.Get<SecretConfigRegistry>()) return *r;
  return world.AddSystem(std::make_unique<SecretConfigRegistry>());
}

}  // namespace Moxel::HcAd::Secret
