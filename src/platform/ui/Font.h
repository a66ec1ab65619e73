#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/draw/Overlay.h"

namespace Platform {

/// A TrueType font loaded from resources ("Fonts/DejaVuSans"). Glyphs are rasterized on first use into
/// one single-channel atlas per pixel size, uploaded to the overlay sink when they change.
class Font : public Asset {
 public:
  /// One rasterized glyph: its place in the atlas (rows run top to bottom), offsets and advance in
  /// pixels, y up from the baseline.
  struct Glyph {
    int atlasX = 0, atlasY = 0;
    int width = 0, height = 0;
    int bearingX = 0, bearingY = 0;
    float advance = 0;
  };
  /// Vertical metrics at one pixel size, in pixels.
  struct Metrics {
    float ascender = 0, descender = 0, lineHeight = 0;
  };

  ~Font() override;
  /// Parses font file bytes; on failure returns null and sets error.
  static std::unique_ptr<Font> FromMemory(std::vector<uint8_t> bytes, std::string& error);

  Metrics GetMetrics(int pixelSize);
  /// The glyph of a code point at a pixel size (the font's missing-glyph box if it has none).
  const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
  /// Atlas size in pixels of a pixel size (it grows as glyphs are added).
  Vector2 AtlasSize(int pixelSize);
  /// Width in pixels of one line of UTF-8 text (no line breaks).
  float MeasureLine(std::string_view utf8, int pixelSize);
  /// The atlas texture of a pixel size on the given sink, uploaded or updated if glyphs were added.
  TextureId AtlasTexture(OverlaySink& sink, int pixelSize);

  /// Next code point of UTF-8 text at i (advancing i); malformed bytes give U+FFFD.
  static uint32_t NextCodepoint(std::string_view s, size_t& i);

 private:
  struct Impl;
  Font();
  std::unique_ptr<Impl> impl_;
};

}  // namespace Platform
