#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace Platform {

/// A texture known to the renderer; 0 is plain white. The null renderer hands out ids without uploading.
using TextureId = uint32_t;

/// A screen-space quad in pixels (x right, y up from the bottom edge), drawn after the 3D scene in
/// ascending sortingOrder, then submission order. Texture alpha multiplies colour alpha.
struct OverlayQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  Color color;
  TextureId texture = 0;
  int sortingOrder = 0;
  /// Single-channel (alpha) texture such as a glyph atlas.
  bool alphaTexture = false;
};

/// A camera-facing square in world space (particles).
struct Billboard {
  Vector3 position;
  float size = 1.0f;
  Color color;
  TextureId texture = 0;
};

/// What UI and particle systems hand the renderer each frame. Filled after LateUpdate, drawn at Render,
/// cleared after drawing. Headless runs fill it too (tests read it back) and nothing draws it.
class OverlaySink {
 public:
  virtual ~OverlaySink() = default;
  std::vector<OverlayQuad>& Quads() { return quads_; }
  std::vector<Billboard>& Billboards() { return billboards_; }
  /// Uploads RGBA8 (channels = 4) or A8 (channels = 1) pixels; returns the id to put in quads.
  virtual TextureId CreateTexture(int width, int height, int channels, const uint8_t* pixels) = 0;
  virtual void UpdateTexture(TextureId id, int width, int height, int channels, const uint8_t* pixels) = 0;
  /// Drawable area in pixels (the window's size, or the offscreen target's).
  virtual Vector2 ScreenSize() const = 0;
  void Clear() {
    quads_.clear();
    billboards_.clear();
  }

 private:
  std::vector<OverlayQuad> quads_;
  std::vector<Billboard> billboards_;
};

}  // namespace Platform
