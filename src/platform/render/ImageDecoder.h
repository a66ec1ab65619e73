#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

/// Longest texture edge accepted, in pixels.
inline constexpr int kMaxTextureSize = 8192;

/// Pixels of a decoded image: RGBA8, top row first.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

/// Decodes the bytes of a PNG file. The chunk structure is checked first (signature, header fields, every
/// chunk complete and matching its checksum, image data present, an end chunk), so a damaged file fails
/// with a reason; false with "<display>: <reason>" otherwise.
bool DecodePng(std::span<const uint8_t> bytes, const std::string& display, DecodedImage& out, std::string& error);

}  // namespace Platform
