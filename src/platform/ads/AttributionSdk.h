#pragma once
#include <string_view>

#include "platform/core/System.h"

namespace Platform {

/// One app's handle of the install-attribution SDK, owned by the SDK.
class AttributionInstance {
 public:
  virtual ~AttributionInstance() = default;
  /// Allows tracking where consent rules apply.
  virtual void OptIn() = 0;
  /// Reports the install or the return to the foreground.
  virtual void Connect() = 0;
};

/// The install-attribution SDK as the game reaches it through the world (`world.Get<AttributionSdk>()`).
class AttributionSdk : public System {
 public:
  ~AttributionSdk() override = default;
  /// The instance for an API key (the same one for the same key). Never null. The key is never logged.
  virtual AttributionInstance& GetInstance(std::string_view apiKey) = 0;
};

}  // namespace Platform
