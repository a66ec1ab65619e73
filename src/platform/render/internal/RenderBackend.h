#pragma once
// What the render system asks of a drawing backend.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderSystem.h"

namespace Platform {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// Draws one frame into the current default framebuffer (frame.camera may be null: sky and overlay only).
  virtual void Draw(RenderSystem& rs, const FrameData& frame, std::vector<OverlayQuad>& quads,
                    const std::vector<Billboard>& billboards) = 0;
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  /// Draw calls issued by the last Draw.
  virtual int DrawCalls() const = 0;
  /// Triangles submitted by the last Draw.
  virtual int Triangles() const = 0;
  /// Builds again every program made from a shader file ("Shaders/Lit.frag"); a program that fails
  /// keeps its last good build, and error says why (one line, naming the file and the place).
  virtual bool ReloadShader(const std::string& /*shaderFile*/, std::string& /*error*/) { return true; }
};

/// OpenGL 3.3 core / OpenGL ES 3.0 backend on the context current on this thread; null with error.
std::unique_ptr<RenderBackend> CreateGlBackend(World& world, std::string& error);
/// Draws nothing and reads nothing (tests that want a backend object without a GPU).
std::unique_ptr<RenderBackend> CreateNullBackend();

}  // namespace Platform
