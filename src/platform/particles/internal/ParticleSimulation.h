#pragma once
#include <vector>

#include "platform/core/System.h"
#include "platform/draw/Overlay.h"

namespace Platform {

class World;
class ParticleSystem;

/// Advances every enabled particle system after LateUpdate and hands their particles to the overlay
/// sink as billboards (when a renderer is present). Keeps a dense list; no allocation in steady state.
class ParticleSimulation : public System {
 public:
  explicit ParticleSimulation(World& world) : world_(world) {}
  void RunPhase(FramePhase phase, float dt) override;
  /// Called by particle systems when they are enabled / disabled.
  void Add(ParticleSystem& ps);
  void Remove(ParticleSystem& ps);
  size_t Count() const { return systems_.size(); }

 private:
  World& world_;
  std::vector<ParticleSystem*> systems_;  // enabled systems only: each removes itself on disable
  OverlaySink* textureSink_ = nullptr;
  TextureId texture_ = 0;
};

}  // namespace Platform
