#pragma once
#include "platform/input/Input.h"

namespace App {

/// Input of --autoplay: a tap at the screen centre once a second, which starts each level.
class AutoplayBot : public Platform::InputBackend {
 public:
  void Poll(uint64_t frame, std::vector<Platform::InputEvent>& out) override;
};

}  // namespace App
