#pragma once
#include <string>

#include "platform/app/Application.h"
#include "platform/core/System.h"

namespace Platform {

/// The device facts that game code decides on (the app identifier, network reachability), as a world
/// service so that a test can stand in for the device. Without one registered, the real facts apply.
class AppFacts : public System {
 public:
  ~AppFacts() override = default;
  virtual const std::string& Identifier() const { return Application::Identifier(); }
  virtual NetworkReachability InternetReachability() const { return Application::InternetReachability(); }

  /// The world's registered facts, or those of this device and build.
  static const AppFacts& Of(const World& world);
};

}  // namespace Platform
