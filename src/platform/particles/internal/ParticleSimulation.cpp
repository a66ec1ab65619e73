#include "platform/particles/internal/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"

namespace Platform {

void ParticleSimulation::Add(ParticleSystem& ps) {
  if (ps.simIndex_ >= 0) return;
  ps.simIndex_ = static_cast<int32_t>(systems_.size());
  systems_.push_back(&ps);
}

void ParticleSimulation::Remove(ParticleSystem& ps) {
  if (ps.simIndex_ < 0) return;
  const size_t i = static_cast<size_t>(ps.simIndex_);
  systems_[i] = systems_.back();
  systems_[i]->simIndex_ = static_cast<int32_t>(i);
  systems_.pop_back();
  ps.simIndex_ = -1;
}

void ParticleSimulation::RunPhase(FramePhase phase, float dt) {
  if (phase != FramePhase::AfterLate) return;
  OverlaySink* sink = world_.Get<OverlaySink>();
  if (sink && sink != textureSink_) {
    // A soft round dot, so particles are not drawn as hard squares.
    constexpr int kSize = 32;
    uint8_t pixels[kSize * kSize * 4];
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
        const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        uint8_t* p = pixels + (y * kSize + x) * 4;
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<uint8_t>(std::lround(std::min(1.0f, a * 2.0f) * 255.0f));
      }
    texture_ = sink->CreateTexture(kSize, kSize, 4, pixels);
    textureSink_ = sink;
  }
  if (sink) {
    // Room for every enabled system at its cap, so a burst reaching a new peak does not grow the buffer
    // mid-play; this only allocates when a system with more room is enabled.
    size_t room = sink->Billboards().size();
    for (const ParticleSystem* ps : systems_) room += static_cast<size_t>(ps->capacity_);
    sink->Billboards().reserve(room);
  }
  // Index loop: a system stays in place while it simulates (nothing here enables or disables objects).
  for (size_t i = 0; i < systems_.size(); ++i) {
    ParticleSystem& ps = *systems_[i];
    ps.Simulate(dt);
    if (sink) ps.AppendBillboards(*sink, texture_);
  }
}

}  // namespace Platform
