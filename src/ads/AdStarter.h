#pragma once
#include "platform/core/Component.h"

namespace Game {

/// Boots the advertising layer when its scene starts: creates (or re-initialises) the ad policy with the
/// simulation's consent emulation on, and starts the ad service once the SDK is ready.
class AdStarter : public Platform::Behaviour {
 public:
  void Start() override;
};

}  // namespace Game
