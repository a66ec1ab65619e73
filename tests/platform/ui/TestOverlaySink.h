#pragma once
// An overlay sink for tests: records texture uploads, reports a settable screen size, and clears the
// previous frame's quads early in the frame so a test can read what the last frame submitted.
#include <cstdint>
#include <vector>

#include "platform/core/System.h"
#include "platform/core/World.h"
#include "platform/draw/Overlay.h"

namespace TestSupport {

class TestOverlaySink : public Platform::System, public Platform::OverlaySink {
 public:
  struct Upload {
    Platform::TextureId id;
    int width, height, channels;
  };
  /// Adds a sink to the world and registers it as the world's OverlaySink.
  static TestOverlaySink& Install(Platform::World& world, Platform::Vector2 size = {800.0f, 600.0f}) {
    auto& sink = world.AddSystem(std::make_unique<TestOverlaySink>());
    world.Alias<Platform::OverlaySink>(sink);
    sink.size = size;
    return sink;
  }

  Platform::TextureId CreateTexture(int width, int height, int channels, const uint8_t*) override {
    creates.push_back({++lastId, width, height, channels});
    return lastId;
  }
  void UpdateTexture(Platform::TextureId id, int width, int height, int channels, const uint8_t*) override {
    updates.push_back({id, width, height, channels});
  }
  Platform::Vector2 ScreenSize() const override { return size; }
  void RunPhase(Platform::FramePhase phase, float) override {
    if (phase == Platform::FramePhase::Tasks) Clear();
  }

  Platform::Vector2 size;
  std::vector<Upload> creates, updates;
  Platform::TextureId lastId = 0;
};

}  // namespace TestSupport
