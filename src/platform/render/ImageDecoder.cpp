/*
 * Turns the bytes of a PNG file into RGBA8 pixels, walking the whole chunk list before stb_image
 * decompresses anything. The walk checks the signature, chunk sizes, checksums and the image's
 * dimensions, so a damaged file is turned down with a specific reason and the size of the pixel
 * buffer has a known upper limit. A failure at either stage leaves the output image as it was and
 * puts one line in the error string.
 */
#include "platform/render/ImageDecoder.h"

#ifndef DUSTOPOLIS_NO_MODEL_FILES
#include <stb_image.h>
#endif

#include <array>
#include <cstring>

namespace Platform {

namespace {

// PNG stores numbers high byte first, so the bytes 00 00 01 00 read as 256 whatever the machine's
// own order. Four readable bytes are the caller's duty.
uint32_t Be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) | (p[2] << 8) | p[3];
}

// Folds in one byte per step through a table that is built once, on the first call.
uint32_t Crc32(const uint8_t* data, size_t n) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Returns at IEND, so bytes behind that chunk are not looked at.
bool CheckChunks(std::span<const uint8_t> b, std::string& reason) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 8 || std::memcmp(b.data(), kSignature, 8) != 0) {
    reason = "not a PNG file";
    return false;
  }
  bool header = false, data = false;
  for (size_t at = 8;;) {
    if (at == b.size()) {
      reason = "truncated: the file ends without its IEND chunk";
      return false;
    }
    if (b.size() - at < 12) {
      reason = "truncated: the file ends inside a chunk header at byte " + std::to_string(at);
      return false;
    }
    const uint32_t length = Be32(b.data() + at);
    const std::string type(reinterpret_cast<const char*>(b.data() + at + 4), 4);
    // Compared with what is left instead of being added to the position, so a huge claimed length
    // cannot wrap the sum. The 12 bytes are length, type and checksum, four each.
    if (length > b.size() - at - 12) {
      reason = "truncated: the " + type + " chunk at byte " + std::to_string(at) + " claims " + std::to_string(length) +
               " bytes, " + std::to_string(b.size() - at - 12) + " are left";
      return false;
    }
    const uint8_t* body = b.data() + at + 8;
    // The checksum covers type and body but not the length field, hence the start at +4 and length
    // + 4 bytes.
    if (Crc32(b.data() + at + 4, length + 4) != Be32(body + length)) {
      reason = "the " + type + " chunk at byte " + std::to_string(at) + " fails its checksum";
      return false;
    }
    if (!header && type != "IHDR") {
      reason = "the first chunk is " + type + ", not IHDR";
      return false;
    }
    if (type == "IHDR") {
      if (length != 13) {
        reason = "IHDR chunk of " + std::to_string(length) + " bytes, not 13";
        return false;
      }
      // With both edges at most 8192, the decoded RGBA8 pixels need at most 256 MB.
      const uint32_t w = Be32(body), h = Be32(body + 4);
      if (w == 0 || h == 0 || w > static_cast<uint32_t>(kMaxTextureSize) ||
          h > static_cast<uint32_t>(kMaxTextureSize)) {
        reason = "image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels; edges of 1 to " +
                 std::to_string(kMaxTextureSize) + " are supported";
        return false;
      }
      header = true;
    } else if (type == "IDAT") {
      data = true;
    } else if (type == "IEND") {
      if (!data) {
        reason = "no image data (IDAT chunk)";
        return false;
      }
      return true;
    }
    // The 13-byte IHDR chunk at byte 8 puts the next chunk at 8 + 12 + 13 = 33.
    at += 12 + length;
  }
}

}  // namespace

bool DecodePng(std::span<const uint8_t> bytes, const std::string& display, DecodedImage& out, std::string& error) {
  std::string reason;
  // This limit also keeps the size within the int that stb_image takes.
  if (bytes.size() > (size_t{1} << 30)) reason = "larger than 1 GB";
  if (!reason.empty() || !CheckChunks(bytes, reason)) {
    error = display + ": " + reason;
    return false;
  }
#ifdef DUSTOPOLIS_NO_MODEL_FILES
  (void)out;
  error = display + ": this build decodes no PNG textures";
  return false;
#else
  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count and
  // is not used.
  uint8_t* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!px) {
    const char* why = stbi_failure_reason();
    error = display + ": corrupt image data" + (why && *why ? std::string(" (") + why + ")" : std::string());
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(px);
  return true;
#endif
}

}  // namespace Platform
