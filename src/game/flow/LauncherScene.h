#pragma once
#include "platform/core/Component.h"

/// An empty scene component kept for scenes that carry it; nothing calls it.
class LauncherScene : public Platform::Behaviour {
 public:
  void Awake() override {}
};
