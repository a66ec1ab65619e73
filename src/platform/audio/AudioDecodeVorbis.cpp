// Ogg Vorbis through stb_vorbis: it decodes from memory and frees everything it took when a stream
// fails, which the sound file library's Vorbis path does not.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <climits>
#include <cstring>
#include <memory>

#include "platform/audio/AudioDecoder.h"

namespace Platform::AudioDecode {

namespace {

struct VorbisCloser {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

std::string VorbisReason(int code) {
  switch (code) {
    case VORBIS_unexpected_eof: return "truncated Ogg Vorbis stream";
    case VORBIS_outofmem: return "Ogg Vorbis stream needs more memory than it may have";
    case VORBIS_missing_capture_pattern:
    case VORBIS_invalid_stream_structure_version:
    case VORBIS_invalid_first_page: return "not an Ogg Vorbis stream";
    case VORBIS_invalid_setup:
    case VORBIS_invalid_stream: return "corrupt Ogg Vorbis headers";
    default: return "corrupt Ogg Vorbis data (decoder error " + std::to_string(code) + ")";
  }
}

// Walks the Ogg pages: a page cut short, or no page marked as the end of the stream, means the file was
// cut off, which the decoder itself reports only as damage somewhere.
bool OggPagesComplete(std::span<const uint8_t> b) {
  bool sawEnd = false;
  size_t at = 0;
  while (at + 27 <= b.size()) {
    if (std::memcmp(b.data() + at, "OggS", 4) != 0) return true;  // not our question: the decoder judges it
    const size_t segments = b[at + 26];
    if (at + 27 + segments > b.size()) return false;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += b[at + 27 + i];
    const size_t end = at + 27 + segments + body;
    if (end > b.size()) return false;
    sawEnd = sawEnd || (b[at + 5] & 0x04) != 0;
    at = end;
  }
  return at == b.size() && sawEnd;
}

}  // namespace

bool DecodeVorbis(std::span<const uint8_t> bytes, AudioData& out, std::string& reason) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    reason = "Ogg Vorbis stream too large";
    return false;
  }
  if (!OggPagesComplete(bytes)) {
    reason = "truncated Ogg stream: it ends before its last page";
    return false;
  }
  int code = 0;
  std::unique_ptr<stb_vorbis, VorbisCloser> v(
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr));
  if (!v) {
    reason = VorbisReason(code);
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(v.get());
  if (info.channels < 1 || info.channels > 2) {
    reason = std::to_string(info.channels) + " channels; only mono and stereo are supported";
    return false;
  }
  if (info.sample_rate == 0 || info.sample_rate > static_cast<unsigned>(kMaxAudioSampleRate)) {
    reason = "impossible sample rate " + std::to_string(info.sample_rate) + " Hz";
    return false;
  }
  out.channels = info.channels;
  out.sampleRate = static_cast<int>(info.sample_rate);
  // The stream's length is whatever its last page claims: decode in pieces until the data ends instead.
  constexpr int kChunkFrames = 4096;
  std::vector<short> chunk(static_cast<size_t>(kChunkFrames) * static_cast<size_t>(info.channels));
  int64_t total = 0;
  for (;;) {
    const int n = stb_vorbis_get_samples_short_interleaved(v.get(), info.channels, chunk.data(),
                                                           static_cast<int>(chunk.size()));
    if (n <= 0) break;
    total += n;
    if (total > kMaxAudioFrames) {
      reason = "longer than " + std::to_string(kMaxAudioFrames) + " sample frames";
      return false;
    }
    out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(n) * info.channels);
  }
  // Running out of bytes before the stream's last page is a cut-off file, not an ending.
  code = stb_vorbis_get_error(v.get());
  if (code != VORBIS__no_error) {
    reason = VorbisReason(code) + " after " + std::to_string(total) + " sample frames";
    return false;
  }
  return true;
}

}  // namespace Platform::AudioDecode
