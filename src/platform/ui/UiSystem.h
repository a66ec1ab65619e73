#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/System.h"
#include "platform/draw/Overlay.h"
#include "platform/math/Vector.h"
#include "platform/ui/Rect2D.h"

namespace Platform {

class World;
class SceneObject;
class Canvas;
class Button;
class Slider;
class OverlaySink;
class Image;

/// Lays out every enabled canvas after LateUpdate, turns pointer presses and releases into button clicks
/// and slider drags, and hands the visible images and texts to the overlay sink as screen quads.
class UiSystem : public System {
 public:
  explicit UiSystem(World& world) : world_(world) {}
  void RunPhase(FramePhase phase, float dt) override;

  /// The drawable area in pixels: the overlay sink's, or the fallback size when there is no renderer.
  Vector2 ScreenSize() const;
  /// Used when no overlay sink is registered (headless runs and tests); default 1280 × 720.
  void SetFallbackScreenSize(Vector2 size) { fallbackScreenSize_ = size; }
  /// The screen's safe-area insets in pixels (notches, rounded corners, the home bar): in the browser
  /// the windowed run reads them from the page's CSS environment every frame; elsewhere they are what
  /// was set (--safe-insets).
  struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
  };
  Insets SafeInsets() const { return safeInsets_; }
  void SetSafeInsets(Insets insets) { safeInsets_ = insets; }
  /// Pixels per canvas unit of the canvas that obj belongs to (its canvas scaler's factor, or 1).
  float ScaleFactorOf(const SceneObject& obj) const;
  /// Where an object under a canvas is on screen now, in pixels; zero when it is under none.
  Rect2D ScreenRectOf(const SceneObject& obj) const;
  /// The topmost element that takes pointer presses at a pixel, or null.
  SceneObject* Raycast(Vector2 pixel) const;

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);

  /// Placement of a UI element: its rectangle in its own (unscaled) units, and the map from those units
  /// to pixels (pixel = offset + scale * p).
  struct Frame {
    Rect2D rect;
    Vector2 scale{1.0f, 1.0f};
    Vector2 offset;
    Rect2D ToScreen() const;
  };
  /// The frame of a root canvas on a screen of the given size.
  static Frame CanvasFrame(const SceneObject& canvasObject, Vector2 screenSize);
  /// The frame of a child inside its parent's frame.
  static Frame ChildFrame(const Frame& parent, const SceneObject& child);

 private:
  struct Hit {
    Rect2D rect;
    Ref<SceneObject> object;
    bool interactable;
  };
  /// Draws obj and its children; parent is the frame obj is laid out in (null for a root canvas).
  void Visit(SceneObject& obj, const Frame* parent, Frame frame, float alpha, bool interactable, bool blocks,
             int sortingOrder, float pixelsPerUnit, OverlaySink* sink);
  void HandlePointer();
  void AppendImage(const Image& image, const Rect2D& screen, float radiusPixels, Color color, int sortingOrder,
                   OverlaySink& sink);
  static const SceneObject* RootCanvasObject(const SceneObject& obj);

  World& world_;
  std::vector<Canvas*> canvases_;  // enabled canvases: each removes itself on disable
  std::vector<Canvas*> ordered_;   // reused each frame
  std::vector<Hit> hits_;          // this frame's press targets in drawing order
  Ref<Button> pressedButton_;
  Ref<Slider> pressedSlider_;
  Vector2 fallbackScreenSize_{1280.0f, 720.0f};
  Insets safeInsets_;
  // A white disc: its quarters round the corners, its middle fills everything else, so square and
  // round images share one texture (and one draw call).
  TextureId discTexture_ = 0;
  OverlaySink* discSink_ = nullptr;
};

}  // namespace Platform
