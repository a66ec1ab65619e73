#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>

#include "platform/audio/AudioDecoder.h"
#include "platform/resources/Resources.h"

namespace Platform {

namespace {

struct DecodedAudio : DecodedResource {
  AudioData data;
};

struct SndfileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

// libsndfile reads through these from a span in memory, so files and fuzz inputs take the same road.
struct MemoryFile {
  std::span<const uint8_t> bytes;
  sf_count_t at = 0;
};

sf_count_t MemLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(m->bytes.size());
  sf_count_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? size : 0;
  if (offset > 0 && base > size - offset) return -1;
  if (offset < 0 && base + offset < 0) return -1;
  m->at = base + offset;
  return m->at;
}

sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(m->bytes.size());
  if (count <= 0 || m->at >= size) return 0;
  const sf_count_t n = std::min(count, size - m->at);
  std::memcpy(ptr, m->bytes.data() + m->at, static_cast<size_t>(n));
  m->at += n;
  return n;
}

sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->at; }

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool StartsWith(std::span<const uint8_t> b, size_t at, const char* tag) {
  return b.size() >= at + 4 && std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

namespace AudioDecode {

bool CheckWaveHeader(std::span<const uint8_t> b, std::string& reason) {
  if (b.size() < 12) {
    reason = "truncated: too short for a WAVE header";
    return false;
  }
  bool haveFormat = false, haveData = false;
  uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0, byteRate = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = Le32(b.data() + at + 4);
    const size_t body = at + 8;
    const size_t left = b.size() - body;
    if (StartsWith(b, at, "fmt ")) {
      if (size < 16 || left < 16) {
        reason = "the fmt chunk is " + std::to_string(size) + " bytes, shorter than the 16 a format needs";
        return false;
      }
      const uint8_t* f = b.data() + body;
      tag = Le16(f);
      channels = Le16(f + 2);
      rate = Le32(f + 4);
      byteRate = Le32(f + 8);
      blockAlign = Le16(f + 12);
      bits = Le16(f + 14);
      haveFormat = true;
    } else if (StartsWith(b, at, "data")) {
      if (!haveFormat) {
        reason = "the data chunk comes before the fmt chunk";
        return false;
      }
      if (size > left) {
        reason = "truncated: the data chunk is shorter than the header says (" + std::to_string(left) + " of " +
                 std::to_string(size) + " bytes)";
        return false;
      }
      haveData = true;
      break;
    }
    if (size > left) break;  // a damaged trailing chunk after the data is the decoder's to judge
    at = body + size + (size & 1u);
  }
  if (!haveFormat) {
    reason = "no fmt chunk";
    return false;
  }
  if (channels == 0) {
    reason = "the header gives 0 channels";
    return false;
  }
  if (rate == 0 || rate > static_cast<uint32_t>(kMaxAudioSampleRate)) {
    reason = "impossible sample rate " + std::to_string(rate) + " Hz";
    return false;
  }
  // Plain PCM and float have fixed relations between their fields; compressed formats are the decoder's.
  const bool plain = tag == 1 || tag == 3 || tag == 0xFFFE;
  if (plain) {
    if (bits == 0 || bits > 64 || bits % 8 != 0) {
      reason = "impossible sample size of " + std::to_string(bits) + " bits";
      return false;
    }
    const uint32_t frameBytes = static_cast<uint32_t>(channels) * (bits / 8u);
    if (blockAlign != frameBytes) {
      reason = "block align " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
               " channel(s) of " + std::to_string(bits) + " bits";
      return false;
    }
    if (static_cast<uint64_t>(byteRate) != static_cast<uint64_t>(rate) * frameBytes) {
      reason = "byte rate " + std::to_string(byteRate) + " does not match " + std::to_string(rate) + " Hz of " +
               std::to_string(frameBytes) + "-byte frames";
      return false;
    }
  } else if (blockAlign == 0) {
    reason = "block align 0";
    return false;
  }
  if (!haveData) {
    reason = "truncated: no data chunk";
    return false;
  }
  return true;
}

bool DecodeSndfile(std::span<const uint8_t> bytes, AudioData& out, std::string& reason) {
  MemoryFile mem{bytes};
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndfileCloser> f(sf_open_virtual(&io, SFM_READ, &info, &mem));
  if (!f) {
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
  std::vector<float> chunk(static_cast<size_t>(kChunk) * static_cast<size_t>(info.channels));
  sf_count_t total = 0;
  for (;;) {
    // Always float: 16-bit reads of float files give zeros.
    const sf_count_t n = sf_readf_float(f.get(), chunk.data(), kChunk);
    if (n <= 0) break;
    total += n;
    if (total > kMaxAudioFrames) {
      reason = "longer than " + std::to_string(kMaxAudioFrames) + " sample frames";
      return false;
    }
    const size_t count = static_cast<size_t>(n) * static_cast<size_t>(info.channels);
    for (size_t i = 0; i < count; ++i) {
      const float s = std::isnan(chunk[i]) ? 0.0f : std::clamp(chunk[i], -1.0f, 1.0f);
      out.samples.push_back(static_cast<int16_t>(std::lrint(s * 32767.0f)));
    }
  }
  if (sf_error(f.get()) != SF_ERR_NO_ERROR || (known && total != info.frames)) {
    reason = "truncated or corrupt audio data at frame " + std::to_string(total) +
             (known ? " of " + std::to_string(info.frames) : std::string());
    return false;
  }
  return true;
}

}  // namespace AudioDecode

bool DecodeAudioMemory(std::span<const uint8_t> bytes, const std::string& display, AudioData& out, std::string& error) {
  out = AudioData{};
  out.samples.clear();
  std::string reason;
  bool ok = false;
  if (StartsWith(bytes, 0, "OggS")) {
    ok = AudioDecode::DecodeVorbis(bytes, out, reason);
  } else {
    const bool wave = StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE");
    ok = (!wave || AudioDecode::CheckWaveHeader(bytes, reason)) && AudioDecode::DecodeSndfile(bytes, out, reason);
  }
  // A device cannot hold an empty buffer; a sound without samples is a broken file.
  if (ok && out.samples.empty()) {
    reason = "contains no samples";
    ok = false;
  }
  if (!ok) {
    out = AudioData{};
    error = display + ": " + reason;
  }
  return ok;
}

bool DecodeAudioFile(const std::string& file, const std::string& display, AudioData& out, std::string& error) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    error = display + ": cannot open the file";
    return false;
  }
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxAudioFileBytes) {
    error = display + ": larger than " + std::to_string(kMaxAudioFileBytes >> 20) + " MB";
    return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    error = display + ": cannot read the file";
    return false;
  }
  return DecodeAudioMemory(bytes, display, out, error);
}

void InstallAudioLoaders(World& world) {
  auto* resources = world.Get<Resources>();
  if (!resources) return;
  for (const char* suffix : {".wav", ".ogg"}) {
    ResourceLoader loader;
    loader.suffix = suffix;
    loader.decode = [](const std::string& file, const std::string& display,
                       std::string& error) -> std::unique_ptr<DecodedResource> {
      auto decoded = std::make_unique<DecodedAudio>();
      if (!DecodeAudioFile(file, display, decoded->data, error)) return nullptr;
      return decoded;
    };
    loader.finish = [](World&, const std::string&, const std::string&, std::unique_ptr<DecodedResource> decoded,
                       std::string& error) -> std::unique_ptr<Asset> {
      auto* audio = dynamic_cast<DecodedAudio*>(decoded.get());
      if (!audio) {
        error = "internal: audio loader got another loader's data";
        return nullptr;
      }
      return std::make_unique<AudioClip>(std::move(audio->data));
    };
    resources->AddLoader(std::move(loader));
  }
}

}  // namespace Platform
