#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/draw/Overlay.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/ui/Rect2D.h"

namespace Platform {

template <class T>
class TypeBuilder;
class Font;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
/// Lines longer than the rectangle break at spaces (Wrap) or run past it (Overflow).
enum class HorizontalWrapMode { Wrap, Overflow };

/// A text label drawn inside its RectTransform. Font sizes and measures are in canvas units. Without a
/// font set, the shipped "Fonts/DejaVuSans" is used.
class Text : public Behaviour {
 public:
  static constexpr const char* kDefaultFont = "Fonts/DejaVuSans";
  static void Describe(TypeBuilder<Text>& t);

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  Color GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float GetOpacity() const { return color_.a; }
  void SetOpacity(float a) { color_.a = a; }
  int GetFontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size; }
  TextAnchor GetAlignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  void SetHorizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
  bool IsRaycastTarget() const { return raycastTarget_; }
  /// A copy of the glyphs drawn under the text, offset by shadowOffset canvas units (x right, y up), so
  /// it reads over a busy background; alpha 0 (the default) draws none.
  void SetShadow(const Color& color, Vector2 offset) { shadowColor_ = color, shadowOffset_ = offset; }
  /// A ring of width canvas units round every glyph, under the text and over its shadow, so it reads
  /// over any scenery; alpha 0 (the default) draws none.
  void SetOutline(const Color& color, float width) { outlineColor_ = color, outlineWidth_ = width; }
  /// The font in use (the default one once it has been loaded), or null when none could be loaded.
  Font* GetFont();

  /// Width and height the text needs without wrapping, in canvas units.
  Vector2 GetPreferredSize();
  /// Lines after wrapping to a width in canvas units (one entry per line, without the breaks).
  std::vector<std::string> BreakLines(float width);
  /// Appends glyph quads for a rectangle in pixels; pixelsPerUnit is the canvas scale, scale the extra
  /// scale of ancestors (tweens), so glyphs stay rasterized at the canvas's size.
  void AppendQuads(std::vector<OverlayQuad>& out, const Rect2D& screenRect, float pixelsPerUnit, Vector2 scale,
                   float alpha, int sortingOrder, OverlaySink* sink);

 private:
  std::string text_;
  Ref<Font> font_;
  int fontSize_ = 14;
  Color color_{0.196f, 0.196f, 0.196f, 1.0f};
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  float lineSpacing_ = 1.0f;
  bool raycastTarget_ = true;
  Color shadowColor_{0.0f, 0.0f, 0.0f, 0.0f};
  Vector2 shadowOffset_{2.0f, -2.0f};
  Color outlineColor_{0.0f, 0.0f, 0.0f, 0.0f};
  float outlineWidth_ = 1.5f;
  void Layout(Font& font, int pixelSize, float maxWidthPixels);
  bool fontLoadTried_ = false;
  std::vector<std::string> lines_;  // reused between frames
  std::vector<float> lineWidths_;
  std::string laidOutText_;  // what lines_ were laid out for by AppendQuads
  int laidOutPixelSize_ = -1;
  float laidOutWidth_ = 0.0f;
  Font* laidOutFont_ = nullptr;
};

}  // namespace Platform
