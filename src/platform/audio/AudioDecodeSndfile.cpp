// libsndfile: the native build's decoder for everything but Ogg Vorbis.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/audio/AudioDecoder.h"

namespace Platform {

namespace {

struct SndfileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

// libsndfile reads through these from a span in memory, so files and fuzz inputs take the same road.
struct MemoryFile {
  // A view only: the caller's bytes must stay alive until the SNDFILE is closed.
  std::span<const uint8_t> bytes;
  sf_count_t at = 0;
};

sf_count_t MemLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

// Positions from 0 up to and including size are allowed. A refused seek returns -1 and leaves the
// position where it was.
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(m->bytes.size());
  sf_count_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? size : 0;
  // Subtracting from size avoids overflow in base + offset. With 100 bytes, a position of 90 and
  // an offset of 20, 90 > 80 refuses the seek.
  if (offset > 0 && base > size - offset) return -1;
  if (offset < 0 && base + offset < 0) return -1;
  m->at = base + offset;
  return m->at;
}

// Near the end it returns fewer bytes than asked for, and 0 at the end, which libsndfile takes as
// the end of the file.
sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(m->bytes.size());
  if (count <= 0 || m->at >= size) return 0;
  const sf_count_t n = std::min(count, size - m->at);
  std::memcpy(ptr, m->bytes.data() + m->at, static_cast<size_t>(n));
  m->at += n;
  return n;
}

// Fills the write slot of SF_VIRTUAL_IO; the file is opened with SFM_READ.
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->at; }

}  // namespace

namespace AudioDecode {

// Opens the bytes through the callbacks above, checks the layout, then converts piece by piece. A
// failure during reading leaves the samples read so far in out, which DecodeAudioMemory clears.
bool DecodeSndfile(std::span<const uint8_t> bytes, AudioData& out, std::string& reason) {
  // Declared before the handle so that it is destroyed after it: the open file keeps a pointer to
  // mem.
  MemoryFile mem{bytes};
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndfileCloser> f(sf_open_virtual(&io, SFM_READ, &info, &mem));
  if (!f) {
    // There is no handle after a failed open; with a null argument sf_strerror describes that last
    // failure.
    reason = std::string("not a readable audio file (") + sf_strerror(nullptr) + ")";
    return false;
  }
  if (info.channels < 1 || info.channels > 2) {
    reason = std::to_string(info.channels) + " channels; only mono and stereo are supported";
    return false;
  }
  if (info.samplerate <= 0 || info.samplerate > kMaxAudioSampleRate) {
    reason = "impossible sample rate " + std::to_string(info.samplerate) + " Hz";
    return false;
  }
  out.channels = info.channels;
  out.sampleRate = info.samplerate;
  // The frame count is only a claim (and unknown for some formats): read in pieces until the data ends.
  const bool known = info.frames >= 0 && info.frames < SF_COUNT_MAX;
  constexpr sf_count_t kChunk = 4096;
  // sf_readf_float counts frames, not samples, so the buffer needs room for every channel: 8192
  // floats for stereo.
  std::vector<float> chunk(static_cast<size_t>(kChunk) * static_cast<size_t>(info.channels));
  sf_count_t total = 0;
  for (;;) {
    // Always float: 16-bit reads of float files give zeros.
    const sf_count_t n = sf_readf_float(f.get(), chunk.data(), kChunk);
    if (n <= 0) break;
    total += n;
    // Checked before the piece is appended, so out.samples never grows past the limit whatever the
    // header claims.
    if (total > kMaxAudioFrames) {
      reason = "longer than " + std::to_string(kMaxAudioFrames) + " sample frames";
      return false;
    }
    const size_t count = static_cast<size_t>(n) * static_cast<size_t>(info.channels);
    for (size_t i = 0; i < count; ++i) {
      // NaN is replaced first because clamp would let it through. The scale is symmetric: 1.0
      // becomes 32767, -1.0 becomes -32767 and 0.25 becomes 8192.
      const float s = std::isnan(chunk[i]) ? 0.0f : std::clamp(chunk[i], -1.0f, 1.0f);
      out.samples.push_back(static_cast<int16_t>(std::lrint(s * 32767.0f)));
    }
  }
  // A stream can stop early without an error code, so a known frame count must match as well: 900
  // frames read of 1000 promised is a failure.
  if (sf_error(f.get()) != SF_ERR_NO_ERROR || (known && total != info.frames)) {
    reason = "truncated or corrupt audio data at frame " + std::to_string(total) +
             (known ? " of " + std::to_string(info.frames) : std::string());
    return false;
  }
  return true;
}

}  // namespace AudioDecode

}  // namespace Platform
