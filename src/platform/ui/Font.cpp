/*
 * Rasterizes glyphs with FreeType and packs them into one 512-pixel-wide, 8-bit atlas per pixel
 * size. GetGlyph finds the cache for a size, and Rasterize fills in a code point the first time it
 * is asked for; measuring text goes the same way, so it also fills the atlas. Copied pixels mark
 * the cache dirty, and AtlasTexture uploads them at the next request. All sizes share one FreeType
 * face with a single active size, so Select must run before metrics or glyphs are read.
 */
#include "platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>

#ifdef __EMSCRIPTEN__
// The browser links FreeType statically: a library with only the modules a TrueType font uses, in the
// order of the default list, draws the same glyphs and leaves the other font formats out of the download.
extern "C" {
extern const FT_Module_Class autofit_module_class;
extern const FT_Module_Class tt_driver_class;
extern const FT_Module_Class psnames_module_class;
extern const FT_Module_Class sfnt_module_class;
extern const FT_Module_Class ft_smooth_renderer_class;
FT_Memory FT_New_Memory(void);
void FT_Done_Memory(FT_Memory memory);
}
#endif

namespace Platform {

namespace {
constexpr int kAtlasWidth = 512;
constexpr int kMaxAtlasHeight = 2048;
constexpr int kPadding = 1;  // keeps bilinear filtering from bleeding between glyphs

// FT_Done_FreeType ends either kind of library.
FT_Error StartFreeType(FT_Library* library) {
#ifdef __EMSCRIPTEN__
  FT_Memory memory = FT_New_Memory();
  if (!memory) return FT_Err_Out_Of_Memory;
  if (FT_Error e = FT_New_Library(memory, library)) {
    // No library has taken over the memory manager yet, so it is released here.
    FT_Done_Memory(memory);
    return e;
  }
  for (const FT_Module_Class* m :
       {&autofit_module_class, &tt_driver_class, &psnames_module_class, &sfnt_module_class, &ft_smooth_renderer_class})
    if (FT_Error e = FT_Add_Module(*library, m)) {
      // Also frees the memory manager. The handle is then cleared so that ~Font does not end the
      // same library twice.
      FT_Done_FreeType(*library);
      *library = nullptr;
      return e;
    }
  return 0;
#else
  return FT_Init_FreeType(library);
#endif
}
}  // namespace

struct Font::Impl {
  struct SizeCache {
    int height = 64;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(static_cast<size_t>(kAtlasWidth) * 64, 0);
    // Glyphs fill shelves from left to right: penX and penY mark the next free corner, and
    // rowHeight is the tallest glyph on the current shelf.
    int penX = kPadding, penY = kPadding, rowHeight = 0;
    std::unordered_map<uint32_t, Glyph> glyphs;
    Metrics metrics;
    bool dirty = true;
    OverlaySink* sink = nullptr;
    TextureId texture = 0;
  };

  std::vector<uint8_t> bytes;  // FreeType reads the face from this memory for its whole life
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int currentSize = 0;
  std::map<int, SizeCache> sizes;

  SizeCache& Size(int pixelSize) {
    // Requests outside 1 to 512 share the cache of the nearer limit.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto [it, inserted] = sizes.try_emplace(pixelSize);
    if (inserted) {
      Select(pixelSize);
      // FreeType gives these in 1/64 pixel, so an ascender of 960 becomes 15.
      const FT_Size_Metrics& m = face->size->metrics;
      it->second.metrics = {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
                            static_cast<float>(m.height) / 64.0f};
    }
    return it->second;
  }
  void Select(int pixelSize) {
    if (currentSize == pixelSize) return;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    currentSize = pixelSize;
  }

  const Glyph& Rasterize(SizeCache& cache, uint32_t codepoint, int pixelSize) {
    // Size selects only when it creates a cache, so another size may be active on the face by now.
    Select(std::clamp(pixelSize, 1, 512));
    Glyph g;
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    // A code point the font lacks has index 0, the missing-glyph box, which is also the fallback
    // when loading fails. If that fails too, an empty glyph is cached and the load is not tried
    // again.
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0 && FT_Load_Glyph(face, 0, FT_LOAD_RENDER) != 0)
      return cache.glyphs[codepoint] = g;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    // Only 8-bit coverage and 1-bit bitmaps are copied (embedded strikes can be either); a glyph larger
    // than a whole atlas keeps its metrics and draws nothing.
    const bool gray = bm.pixel_mode == FT_PIXEL_MODE_GRAY, mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
    const int rowBytes = mono ? (g.width + 7) / 8 : g.width;
    const bool fits = g.width + 2 * kPadding <= kAtlasWidth && g.height + 2 * kPadding <= kMaxAtlasHeight;
    if (g.width > 0 && g.height > 0 && (gray || mono) && fits && bm.buffer && std::abs(bm.pitch) >= rowBytes) {
      // The glyph and the padding on its right must fit: at width 30, penX may be at most 481.
      if (cache.penX + g.width + kPadding > kAtlasWidth) {
        cache.penX = kPadding;
        cache.penY += cache.rowHeight + kPadding;
        cache.rowHeight = 0;
      }
      if (cache.penY + g.height + kPadding > kMaxAtlasHeight) {
        // Full: start over; glyphs are rasterized again as texts ask for them.
        cache.glyphs.clear();
        std::fill(cache.pixels.begin(), cache.pixels.end(), uint8_t{0});
        cache.penX = cache.penY = kPadding;
        cache.rowHeight = 0;
      }
      if (cache.penY + g.height + kPadding > cache.height) {
        int h = cache.height;
        while (cache.penY + g.height + kPadding > h) h *= 2;
        h = std::min(h, kMaxAtlasHeight);
        // The row width is fixed, so growing only appends zeroed rows and glyphs already placed
        // keep their coordinates.
        cache.pixels.resize(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(h), 0);
        cache.height = h;
      }
      for (int row = 0; row < g.height; ++row) {
        // A negative pitch stores the rows bottom first.
        const int from = bm.pitch >= 0 ? row : g.height - 1 - row;
        const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(from) * std::abs(bm.pitch);
        uint8_t* dst =
            &cache.pixels[static_cast<size_t>(cache.penY + row) * kAtlasWidth + static_cast<size_t>(cache.penX)];
        if (gray) {
          std::memcpy(dst, src, static_cast<size_t>(g.width));
        } else {
          // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
          for (int x = 0; x < g.width; ++x) dst[x] = (src[x / 8] >> (7 - x % 8)) & 1u ? 255 : 0;
        }
      }
      g.atlasX = cache.penX;
      g.atlasY = cache.penY;
      cache.penX += g.width + kPadding;
      cache.rowHeight = std::max(cache.rowHeight, g.height);
      cache.dirty = true;
    } else {
      // Zero size makes text drawing skip the quad while the advance still moves the pen.
      g.width = g.height = 0;
    }
    return cache.glyphs[codepoint] = g;
  }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}

Font::~Font() {
  // The face goes before its library, and the font bytes outlive both because impl_ is destroyed
  // after this body.
  if (impl_->face) FT_Done_Face(impl_->face);
  if (impl_->library) FT_Done_FreeType(impl_->library);
}

std::unique_ptr<Font> Font::FromMemory(std::vector<uint8_t> bytes, std::string& error) {
  std::unique_ptr<Font> font(new Font());
  Impl& impl = *font->impl_;
  impl.bytes = std::move(bytes);
  if (StartFreeType(&impl.library) != 0) {
    error = "cannot start the font rasterizer";
    return nullptr;
  }
  if (FT_New_Memory_Face(impl.library, impl.bytes.data(), static_cast<FT_Long>(impl.bytes.size()), 0, &impl.face) !=
      0) {
    error = "not a readable TrueType or OpenType font";
    return nullptr;
  }
  if (!FT_IS_SCALABLE(impl.face)) {
    error = "not a scalable font";
    return nullptr;
  }
  return font;
}

Font::Metrics Font::GetMetrics(int pixelSize) { return impl_->Size(pixelSize).metrics; }

const Font::Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
  Impl::SizeCache& cache = impl_->Size(pixelSize);
  auto it = cache.glyphs.find(codepoint);
  if (it != cache.glyphs.end()) return it->second;
  return impl_->Rasterize(cache, codepoint, pixelSize);
}

Vector2 Font::AtlasSize(int pixelSize) {
  return {static_cast<float>(kAtlasWidth), static_cast<float>(impl_->Size(pixelSize).height)};
}

float Font::MeasureLine(std::string_view utf8, int pixelSize) {
  float w = 0.0f;
  for (size_t i = 0; i < utf8.size();) w += GetGlyph(NextCodepoint(utf8, i), pixelSize).advance;
  return w;
}

TextureId Font::AtlasTexture(OverlaySink& sink, int pixelSize) {
  Impl::SizeCache& cache = impl_->Size(pixelSize);
  // Only the last sink is remembered: another one gets a new texture with the full atlas, while
  // the same one is updated only when glyphs were added.
  if (cache.sink != &sink) {
    cache.sink = &sink;
    cache.texture = sink.CreateTexture(kAtlasWidth, cache.height, 1, cache.pixels.data());
    cache.dirty = false;
  } else if (cache.dirty) {
    sink.UpdateTexture(cache.texture, kAtlasWidth, cache.height, 1, cache.pixels.data());
    cache.dirty = false;
  }
  return cache.texture;
}

// Decodes one code point and moves i past it; i must be below s.size(). E2 82 AC has two extra
// bytes, so the mask is 0x0F and the value grows from 0x2 to 0x82 to 0x20AC. A stray, truncated or
// broken sequence moves i by one byte only, so the next byte is decoded afresh.
uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return extra == 0 ? c : 0xFFFD;
  }
  if (extra == 0) {
    ++i;
    return c;
  }
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const uint8_t b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace Platform
