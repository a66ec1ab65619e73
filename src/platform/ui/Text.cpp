/*
 * Breaks a string into lines, measures them with a Font and turns each visible glyph into a
 * textured quad. AppendQuads is the drawing path: it takes the font from GetFont, refreshes the
 * cached lines when the text, font, pixel size or width changed, positions the block by its
 * alignment and emits the quads. BreakLines and GetPreferredSize run the same Layout at one pixel
 * per unit and overwrite lines_, which is why Layout marks the cached lines as stale. Inside
 * AppendQuads, layout and measuring come before the atlas is read, because they can add glyphs to
 * it.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Font.h"

namespace Platform {

void Text::Describe(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text_)
      .Field("font", &Text::font_)
      .Field("fontSize", &Text::fontSize_)
      .AtLeast(0)
      .Field("color", &Text::color_)
      .Range(0, 1)
      .Field("alignment", &Text::alignment_)
      .Field("horizontalOverflow", &Text::horizontalOverflow_)
      .Field("lineSpacing", &Text::lineSpacing_)
      .AtLeast(0)
      .Field("raycastTarget", &Text::raycastTarget_)
      .Field("shadowColor", &Text::shadowColor_)
      .Range(0, 1)
      .Field("shadowOffset", &Text::shadowOffset_)
      .Field("outlineColor", &Text::outlineColor_)
      .Range(0, 1)
      .LookOnly()
      .Field("outlineWidth", &Text::outlineWidth_)
      .AtLeast(0)
      .LookOnly()
      .Method("SetText", &Text::SetText);
}

Font* Text::GetFont() {
  if (font_) return font_.Get();
  if (!fontLoadTried_ && font_.IsNull()) {
    // Set before the attempt, so a missing default font is looked up once and not on each call.
    fontLoadTried_ = true;
    if (auto* res = GetWorld().Get<Resources>()) font_ = res->Load<Font>(kDefaultFont);
  }
  return font_.Get();
}

void Text::Layout(Font& font, int pixelSize, float maxWidthPixels) {
  // Pixel sizes are at least 1, so -1 forces AppendQuads to lay out again after another method has
  // refilled lines_.
  laidOutPixelSize_ = -1;
  lines_.clear();
  const bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap && maxWidthPixels > 0.0f;
  std::string_view rest = text_;
  // Runs at least once: empty text gives one empty line, and a trailing newline gives an empty
  // last line, so lines_ is never empty afterwards.
  while (true) {
    const size_t nl = rest.find('\n');
    std::string_view para = rest.substr(0, nl);
    if (!wrap || font.MeasureLine(para, pixelSize) <= maxWidthPixels) {
      lines_.emplace_back(para);
    } else {
      // Greedy: words go on the current line while it fits; a word wider than the box stands alone.
      std::string line;
      size_t i = 0;
      while (i < para.size()) {
        size_t end = para.find(' ', i);
        if (end == std::string_view::npos) end = para.size();
        std::string_view word = para.substr(i, end - i);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // If "aa bb" fits and "aa bb cc" does not, "aa bb" is stored and "cc" starts the next
        // line.
        if (!line.empty() && font.MeasureLine(candidate, pixelSize) > maxWidthPixels) {
          lines_.push_back(std::move(line));
          line = std::string(word);
        } else {
          line = std::move(candidate);
        }
        i = end + 1;
      }
      lines_.push_back(std::move(line));
    }
    if (nl == std::string_view::npos) break;
    rest = rest.substr(nl + 1);
  }
}

std::vector<std::string> Text::BreakLines(float width) {
  Font* font = GetFont();
  if (!font) return {};
  Layout(*font, std::max(1, fontSize_), width);
  return lines_;
}

Vector2 Text::GetPreferredSize() {
  Font* font = GetFont();
  if (!font || text_.empty()) return {};
  const int px = std::max(1, fontSize_);
  // Width 0 turns wrapping off, so only the text's own newlines break lines.
  Layout(*font, px, 0.0f);
  float w = 0.0f;
  for (const auto& l : lines_) w = std::max(w, font->MeasureLine(l, px));
  const Font::Metrics m = font->GetMetrics(px);
  // The descender is negative below the baseline. With 15, -4, a line height of 20 and spacing 1,
  // three lines take 19 + 40 = 59.
  const float h = (m.ascender - m.descender) + static_cast<float>(lines_.size() - 1) * m.lineHeight * lineSpacing_;
  return {w, h};
}

void Text::AppendQuads(std::vector<OverlayQuad>& out, const Rect2D& screenRect, float pixelsPerUnit, Vector2 scale,
                       float alpha, int sortingOrder, OverlaySink* sink) {
  Font* font = GetFont();
  if (!font || text_.empty() || scale.x <= 0.0f || scale.y <= 0.0f) return;
  // Glyphs are rasterized at the canvas's pixel size; a tweened scale only stretches the quads.
  const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * pixelsPerUnit)));
  // The box in unstretched glyph pixels; layout happens there, and the quads are multiplied by
  // scale later.
  const float width = screenRect.width / scale.x;
  const float height = screenRect.height / scale.y;
  // Steady labels keep last frame's lines; only a change of text, size or box lays them out again.
  if (px != laidOutPixelSize_ || width != laidOutWidth_ || text_ != laidOutText_ || font != laidOutFont_) {
    Layout(*font, px, width);
    lineWidths_.clear();
    for (const std::string& line : lines_) lineWidths_.push_back(font->MeasureLine(line, px));
    laidOutText_ = text_;
    laidOutPixelSize_ = px;
    laidOutWidth_ = width;
    laidOutFont_ = font;
  }
  const Font::Metrics m = font->GetMetrics(px);
  const float lineHeight = m.lineHeight * lineSpacing_;
  const float blockHeight = (m.ascender - m.descender) + static_cast<float>(lines_.size() - 1) * lineHeight;
  // The value counts three columns per row: 5 is column 2 and row 1, which is right-aligned and
  // vertically centred.
  const int column = static_cast<int>(alignment_) % 3;
  const int row = static_cast<int>(alignment_) / 3;
  // Measured up from the bottom of the box: a block of 40 in a height of 100 has its top at 100,
  // 70 or 40.
  const float blockTop = row == 0 ? height : row == 1 ? (height + blockHeight) * 0.5f : blockHeight;
  const float firstBaseline = std::round(blockTop - m.ascender);
  // Measuring rasterized every glyph, so the atlas size and texture below are final for this text.
  const TextureId texture = sink ? font->AtlasTexture(*sink, px) : 0;
  const Vector2 atlas = font->AtlasSize(px);
  // Copies under the text, farthest first: the shadow, then the outline's ring round every glyph; the
  // same glyphs, so no second atlas. Both fade with the text.
  struct Copy {
    Color color;
    Vector2 shift;
  };
  // Room for one shadow, eight ring copies and the text itself.
  Copy copies[10];
  int count = 0;
  Color text = color_;
  text.a *= alpha;
  if (Color shadow = shadowColor_; shadow.a > 0.0f) {
    // text.a already includes alpha: 0.5 from the colour, 0.5 from the caller and a shadow of 0.8
    // give 0.2.
    shadow.a *= text.a;
    copies[count++] = {shadow, {shadowOffset_.x * pixelsPerUnit * scale.x, shadowOffset_.y * pixelsPerUnit * scale.y}};
  }
  if (Color outline = outlineColor_; outline.a > 0.0f && outlineWidth_ > 0.0f) {
    outline.a *= text.a;
    // The ring: eight unit directions an eighth of a turn apart, fixed, so no trigonometry per frame.
    constexpr float kDiagonal = 0.70710678f;
    static constexpr Vector2 kRing[8] = {{1, 0},  {kDiagonal, kDiagonal},   {0, 1},  {-kDiagonal, kDiagonal},
                                         {-1, 0}, {-kDiagonal, -kDiagonal}, {0, -1}, {kDiagonal, -kDiagonal}};
    const float w = outlineWidth_ * pixelsPerUnit;
    for (const Vector2& d : kRing) copies[count++] = {outline, {d.x * w * scale.x, d.y * w * scale.y}};
  }
  copies[count++] = {text, {}};
  for (int pass = 0; pass < count; ++pass) {
    const Color c = copies[pass].color;
    const Vector2 shift = copies[pass].shift;
    float baseline = firstBaseline;
    for (size_t li = 0; li < lines_.size(); ++li) {
      const std::string& line = lines_[li];
      const float w = lineWidths_[li];
      // Rounded to whole glyph pixels, like the baseline. A line wider than the box gets a
      // negative start when centred or right-aligned and sticks out.
      float pen = std::round(column == 0 ? 0.0f : column == 1 ? (width - w) * 0.5f : width - w);
      for (size_t i = 0; i < line.size();) {
        const Font::Glyph& g = font->GetGlyph(Font::NextCodepoint(line, i), px);
        if (g.width > 0 && g.height > 0) {
          const float gx0 = pen + static_cast<float>(g.bearingX);
          const float gy1 = baseline + static_cast<float>(g.bearingY);
          OverlayQuad q;
          q.x0 = screenRect.x + shift.x + gx0 * scale.x;
          q.x1 = screenRect.x + shift.x + (gx0 + static_cast<float>(g.width)) * scale.x;
          // y points up: the top edge is the baseline plus bearingY, and the bottom edge is one
          // glyph height below.
          q.y1 = screenRect.y + shift.y + gy1 * scale.y;
          q.y0 = screenRect.y + shift.y + (gy1 - static_cast<float>(g.height)) * scale.y;
          q.u0 = static_cast<float>(g.atlasX) / atlas.x;
          q.u1 = static_cast<float>(g.atlasX + g.width) / atlas.x;
          // Atlas rows run top to bottom: the quad's bottom edge samples the glyph's last row.
          q.v0 = static_cast<float>(g.atlasY + g.height) / atlas.y;
          q.v1 = static_cast<float>(g.atlasY) / atlas.y;
          q.color = c;
          q.texture = texture;
          q.sortingOrder = sortingOrder;
          q.alphaTexture = true;
          out.push_back(q);
        }
        // Applied to glyphs without pixels too, such as a space.
        pen += g.advance;
      }
      // Rounded per line, so every baseline stays on a whole glyph pixel.
      baseline -= std::round(lineHeight);
    }
  }
}

}  // namespace Platform
