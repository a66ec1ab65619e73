#pragma once
// Shared fixture for tests: a fresh world with the type registry and resource loaders, a captured log,
// and helpers to step frames with a fixed dt and to build objects from inline JSON.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/World.h"
#include "platform/log/LogCapture.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/Serialization.h"

namespace TestSupport {

class TestWorld {
 public:
  explicit TestWorld(const std::string& resourcesRoot = DUSTOPOLIS_RESOURCES_DIR)
      : types(Platform::InstallSerialization(world, resourcesRoot)), log(world.GetLog()) {
    world.GetTime().SetFixedDeltaTime(1.0f / 60.0f);
  }
  /// Runs frames of dt seconds each.
  void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) world.Frame(dt);
  }
  /// Builds the objects of an inline scene document ({"objects": [...]}) and returns the roots.
  std::vector<Platform::SceneObject*> Build(const std::string& json) {
    return Platform::BuildSceneFromText(world, json, "inline");
  }
  Platform::Resources& Res() { return *world.Get<Platform::Resources>(); }

  Platform::World world;
  Platform::TypeRegistry& types;
  Platform::LogCapture log;  // every info and error line of the world
};

}  // namespace TestSupport
