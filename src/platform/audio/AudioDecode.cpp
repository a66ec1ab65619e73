// What both builds share of audio decoding: reading the file, telling the formats apart, checking WAV
// headers before a decoder trusts them, and the resource loaders.
#include <cstring>
#include <memory>

#include "platform/audio/AudioDecoder.h"
#include "platform/file/ReadFile.h"
#include "platform/resources/Resources.h"

namespace Platform {

namespace {

// Carries the samples from the decode step to the finish step of the loaders below; finish gets it
// back as a DecodedResource and recovers the type with a dynamic_cast.
struct DecodedAudio : DecodedResource {
  AudioData data;
};

// The bytes 44 AC 00 00 (hex) give 0xAC44 = 44100. The top byte is widened to unsigned before the
// shift because a value of 0x80 or more would not fit a signed int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The tag must be four characters long. Input that ends before at + 4 gives false, so callers need
// no length check of their own.
bool StartsWith(std::span<const uint8_t> b, size_t at, const char* tag) {
  return b.size() >= at + 4 && std::memcmp(b.data() + at, tag, 4) == 0;
}

// Everything but Ogg Vorbis. The browser build reads only WAV, with its own reader: libsndfile's codec
// stack would cost more download than all the game's sounds.
bool DecodeOther(std::span<const uint8_t> bytes, bool wave, AudioData& out, std::string& reason) {
#ifdef __EMSCRIPTEN__
  // Ogg data has already gone to DecodeVorbis, so bytes without the RIFF and WAVE tags have no
  // decoder left in this build.
  if (!wave) {
    reason = "not a readable audio file (neither WAV nor Ogg Vorbis)";
    return false;
  }
  return AudioDecode::DecodeWave(bytes, out, reason);
#else
  (void)wave;
  return AudioDecode::DecodeSndfile(bytes, out, reason);
#endif
}

}  // namespace

namespace AudioDecode {

// Walks the chunks from byte 12, after the RIFF size and the WAVE tag, which the caller has
// already matched. The walk stops at the first data chunk and collects the format fields on the
// way; the checks on those fields come after the loop. On failure reason is set without the file's
// name, which DecodeAudioMemory puts in front.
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
    // The loop condition guarantees eight bytes at this position, so the subtraction cannot wrap.
    // Comparing size with left, instead of adding it to body first, also keeps a huge size from
    // wrapping where size_t is 32 bits.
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
      // DecodeWave needs the sample layout before it reaches the samples, so this order is refused
      // here with a precise reason.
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
    // A data chunk leaves the loop above, so none has been found when this line runs, and breaking
    // here ends in one of the refusals below.
    if (size > left) break;  // a damaged trailing chunk after the data is the decoder's to judge
    // Chunks start on even offsets: a body of 5 bytes is followed by one padding byte, so the next
    // header lies 6 bytes on.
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
  // Tag 1 is integer PCM, 3 is float and 0xFFFE is the extensible form.
  if (plain) {
    if (bits == 0 || bits > 64 || bits % 8 != 0) {
      reason = "impossible sample size of " + std::to_string(bits) + " bits";
      return false;
    }
    // Stereo at 16 bits gives 2 * 2 = 4 bytes per frame, which block align must repeat. A rate of
    // 44100 Hz then calls for a byte rate of 176400.
    const uint32_t frameBytes = static_cast<uint32_t>(channels) * (bits / 8u);
    if (blockAlign != frameBytes) {
      reason = "block align " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
               " channel(s) of " + std::to_string(bits) + " bits";
      return false;
    }
    // The product is taken in 64 bits because a high rate with many channels exceeds 32 bits, and
    // a wrapped product could match a wrong byte rate.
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

}  // namespace AudioDecode

// Picks the decoder from the leading bytes and keeps one contract for all of them: on success out
// holds at least one sample, on failure it is back to its defaults and error is display plus the
// reason.
bool DecodeAudioMemory(std::span<const uint8_t> bytes, const std::string& display, AudioData& out, std::string& error) {
  // The decoders append to out.samples, so anything left from an earlier call would end up in
  // front of the new sound.
  out = AudioData{};
  out.samples.clear();
  std::string reason;
  bool ok = false;
  if (StartsWith(bytes, 0, "OggS")) {
    ok = AudioDecode::DecodeVorbis(bytes, out, reason);
  } else {
    const bool wave = StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE");
    // Only WAV input goes through the header check, and a failed check skips the decoder and keeps
    // its reason. Other content goes straight to DecodeOther.
    ok = (!wave || AudioDecode::CheckWaveHeader(bytes, reason)) && DecodeOther(bytes, wave, out, reason);
  }
  // A device cannot hold an empty buffer; a sound without samples is a broken file.
  if (ok && out.samples.empty()) {
    reason = "contains no samples";
    ok = false;
  }
  if (!ok) {
    // A decoder may fail halfway, after it has set the layout and appended samples; this drops the
    // partial result.
    out = AudioData{};
    error = display + ": " + reason;
  }
  return ok;
}

bool DecodeAudioFile(const std::string& file, const std::string& display, AudioData& out, std::string& error) {
  std::vector<uint8_t> bytes;
  std::string reason;
  // The size limit is passed to the read itself, so an oversized file is refused before any
  // decoding starts.
  if (!ReadWholeFile(file, bytes, reason, {.maxBytes = static_cast<uint64_t>(kMaxAudioFileBytes)})) {
    error = display + ": " + reason;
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
    // Captures nothing and touches only its arguments, which lets it run on the loader's worker
    // thread. A null result tells the loader to use error.
    loader.decode = [](const std::string& file, const std::string& display,
                       std::string& error) -> std::unique_ptr<DecodedResource> {
      auto decoded = std::make_unique<DecodedAudio>();
      if (!DecodeAudioFile(file, display, decoded->data, error)) return nullptr;
      return decoded;
    };
    loader.finish = [](World&, const std::string&, const std::string&, std::unique_ptr<DecodedResource> decoded,
                       std::string& error) -> std::unique_ptr<Asset> {
      // The pointer arrives as the base type, so the cast checks that it came from the decode step
      // above; a null pointer ends here too.
      auto* audio = dynamic_cast<DecodedAudio*>(decoded.get());
      if (!audio) {
        error = "internal: audio loader got another loader's data";
        return nullptr;
      }
      // The samples are moved, so a long clip is not copied on the frame loop.
      return std::make_unique<AudioClip>(std::move(audio->data));
    };
    resources->AddLoader(std::move(loader));
  }
}

}  // namespace Platform
