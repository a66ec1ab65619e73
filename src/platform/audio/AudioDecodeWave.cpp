// WAV with our own reader: the browser build's decoder for everything but Ogg Vorbis. It reads what the
// game ships and what sound editors write (integer PCM and float, plain or extensible) and refuses the
// rest by name; CheckWaveHeader has vetted the header fields before it runs.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioDecoder.h"

namespace Platform::AudioDecode {

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

int16_t FromFloat(double s) {
  if (std::isnan(s)) return 0;
  return static_cast<int16_t>(std::lrint(std::clamp(s, -1.0, 1.0) * 32767.0));
}

// One sample of the layout at p, as 16 bits.
int16_t Sample(const uint8_t* p, uint16_t tag, uint16_t bits) {
  if (tag == 3 && bits == 32) {
    float f;
    std::memcpy(&f, p, 4);
    return FromFloat(f);
  }
  if (tag == 3) {
    double d;
    std::memcpy(&d, p, 8);
    return FromFloat(d);
  }
  if (bits == 8) return static_cast<int16_t>((p[0] - 128) * 256);
  // The top 16 bits of a little-endian sample of 16, 24 or 32 bits.
  return static_cast<int16_t>(Le16(p + bits / 8 - 2));
}

}  // namespace

bool DecodeWave(std::span<const uint8_t> b, AudioData& out, std::string& reason) {
  uint16_t tag = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = Le32(b.data() + at + 4);
    const size_t body = at + 8;
    const size_t left = b.size() - body;
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16 && left >= 16) {
      const uint8_t* f = b.data() + body;
      tag = Le16(f);
      channels = Le16(f + 2);
      rate = Le32(f + 4);
      bits = Le16(f + 14);
      // WAVE_FORMAT_EXTENSIBLE names the real format in the first two bytes of its sub-format.
      if (tag == 0xFFFE && size >= 40 && left >= 40) tag = Le16(f + 24);
      haveFormat = true;
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      if (!haveFormat) break;
      const bool pcm = tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      const bool floats = tag == 3 && (bits == 32 || bits == 64);
      if (!pcm && !floats) {
        reason = "not a readable audio file (WAV format " + std::to_string(tag) + " with " + std::to_string(bits) +
                 "-bit samples is not read in the browser)";
        return false;
      }
      if (channels < 1 || channels > 2) {
        reason = std::to_string(channels) + " channels; only mono and stereo are supported";
        return false;
      }
      if (rate == 0 || rate > static_cast<uint32_t>(kMaxAudioSampleRate)) {
        reason = "impossible sample rate " + std::to_string(rate) + " Hz";
        return false;
      }
      const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8u);
      const size_t frames = std::min<size_t>(size, left) / frameBytes;
      if (frames > static_cast<size_t>(kMaxAudioFrames)) {
        reason = "longer than " + std::to_string(kMaxAudioFrames) + " sample frames";
        return false;
      }
      out.channels = channels;
      out.sampleRate = static_cast<int>(rate);
      const size_t first = out.samples.size();
      out.samples.resize(first + frames * channels);
      const uint8_t* s = b.data() + body;
      for (size_t i = 0; i < frames * channels; ++i, s += bits / 8) out.samples[first + i] = Sample(s, tag, bits);
      return true;
    }
    if (size > left) break;
    at = body + size + (size & 1u);  // chunks are padded to an even size
  }
  reason = "not a readable audio file (no format and data chunks)";
  return false;
}

}  // namespace Platform::AudioDecode
