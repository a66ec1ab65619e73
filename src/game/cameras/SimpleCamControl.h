#pragma once
#include "platform/core/Component.h"

/// Keyboard panning for development: arrows without bounds, A and D within bounds on the world z.
class SimpleCamControl : public Platform::Behaviour {
 public:
  void Update() override;
};
