/*
 * A backend that draws nothing: Draw leaves its arguments untouched, the counters stay at zero,
 * and ReadPixels returns false without writing to its outputs.
 */
#include "platform/render/internal/RenderBackend.h"

namespace Platform {

namespace {
class RenderNull : public RenderBackend {
 public:
  void Draw(RenderSystem&, const FrameData&, std::vector<OverlayQuad>&, const std::vector<Billboard>&) override {}
  bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
  int DrawCalls() const override { return 0; }
  int Triangles() const override { return 0; }
};
}  // namespace

std::unique_ptr<RenderBackend> CreateNullBackend() { return std::make_unique<RenderNull>(); }

}  // namespace Platform
