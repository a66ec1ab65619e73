#pragma once
#include <memory>
#include <string>

#include "platform/core/System.h"

namespace Platform {
class World;
}

namespace Moxel::HcAd::Secret {

/// The ad settings: the mediation SDK key, three ad unit ids and the attribution API key. This base has
/// them all empty. The values are deployment settings and never appear in a log, an error or on screen.
class SecretConfig {
 public:
  SecretConfig() = default;
  virtual ~SecretConfig() = default;
  virtual std::string sdkKey() const { return {}; }
  virtual std::string interstitialAdUnitId() const { return {}; }
  virtual std::string rewardedAdUnitId() const { return {}; }
  virtual std::string bannerAdUnitId() const { return {}; }
  virtual std::string attributionApiKey() const { return {}; }
};

/// The settings class the build contains, as a world service: C++ cannot look through a program's types,
/// so the build registers its class here (see RegisterBuildSecretConfig), and a test may register one of
/// its own instead.
class SecretConfigRegistry : public Platform::System {
 public:
  template <class T>
  void Register() {
    factory = [] { return std::unique_ptr<SecretConfig>(std::make_unique<T>()); };
  }
  bool HasRegistration() const { return factory != nullptr; }
  /// A new instance of the registered class, or of the empty base when none is registered.
  std::unique_ptr<SecretConfig> Create() const;
  /// The world's registry, added (empty) if missing.
  static SecretConfigRegistry& Of(Platform::World& world);

 private:
  std::unique_ptr<SecretConfig> (*factory)() = nullptr;
};

/// Registers the concrete settings class of this build, if it was configured with an ad settings file
/// (the CMake cache variable DUSTOPOLIS_AD_SETTINGS); otherwise does nothing. Defined by a source file
/// that the build generates.
void RegisterBuildSecretConfig(SecretConfigRegistry& registry);

}  // namespace Moxel::HcAd::Secret

namespace Moxel::HcAd {

/// The build's settings: defined only in builds configured with an ad settings file.
class SecretConfig final : public Secret::SecretConfig {
 public:
  std::string sdkKey() const override;
  std::string interstitialAdUnitId() const override;
  std::string rewardedAdUnitId() const override;
  std::string bannerAdUnitId() const override;
  std::string attributionApiKey() const override;
};

}  // namespace Moxel::HcAd
