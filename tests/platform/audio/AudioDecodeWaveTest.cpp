// The browser build's WAV reader (AudioDecode::DecodeWave, behind CheckWaveHeader as in the loader)
// reads every file as libsndfile does, and refuses what it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioDecoder.h"

using namespace Platform;

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Decoded {
  bool ok = false;
  AudioData data;
  std::string reason;
};

// The two roads the loader takes for a WAV file: natively, and in the browser.
Decoded WithSndfile(std::span<const uint8_t> b) {
  Decoded d;
  d.ok = AudioDecode::CheckWaveHeader(b, d.reason) && AudioDecode::DecodeSndfile(b, d.data, d.reason);
  return d;
}
Decoded WithOurReader(std::span<const uint8_t> b) {
  Decoded d;
  d.ok = AudioDecode::CheckWaveHeader(b, d.reason) && AudioDecode::DecodeWave(b, d.data, d.reason);
  return d;
}

// Same layout and length, and samples within two steps of 16 bits (the two round differently).
void ExpectSameSound(const Decoded& want, const Decoded& got) {
  ASSERT_TRUE(want.ok) << want.reason;
  ASSERT_TRUE(got.ok) << got.reason;
  EXPECT_EQ(got.data.channels, want.data.channels);
  EXPECT_EQ(got.data.sampleRate, want.data.sampleRate);
  ASSERT_EQ(got.data.samples.size(), want.data.samples.size());
  int worst = 0;
  for (size_t i = 0; i < want.data.samples.size(); ++i)
    worst = std::max(worst, std::abs(int(got.data.samples[i]) - int(want.data.samples[i])));
  EXPECT_LE(worst, 2);
}

// WAV files of every sample layout the reader takes, written here so each case is one table row.
struct Layout {
  const char* name;
  uint16_t tag;  // 1 PCM, 3 float; written as WAVE_FORMAT_EXTENSIBLE when extensible
  uint16_t bits;
  uint16_t channels;
  bool extensible = false;
  bool oddChunkBeforeData = false;  // a padded chunk the reader must step over
};

void Put16(std::vector<uint8_t>& v, uint16_t x) { v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8)}); }
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8), uint8_t(x >> 16), uint8_t(x >> 24)});
}
void Chunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body) {
  out.insert(out.end(), id, id + 4);
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() & 1u) out.push_back(0);
}

void PutSample(const Layout& l, double s, std::vector<uint8_t>& out) {
  if (l.tag == 3 && l.bits == 32) {
    const float f = static_cast<float>(s);
    const auto* b = reinterpret_cast<const uint8_t*>(&f);
    out.insert(out.end(), b, b + 4);
  } else if (l.tag == 3) {
    const auto* b = reinterpret_cast<const uint8_t*>(&s);
    out.insert(out.end(), b, b + 8);
  } else if (l.bits == 8) {
    out.push_back(static_cast<uint8_t>(std::lrint(s * 127.0) + 128));
  } else {
    const auto v = static_cast<uint32_t>(static_cast<int32_t>(std::lrint(s * 2147483647.0)) >> (32 - l.bits));
    for (int i = 0; i < l.bits / 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
}

std::vector<uint8_t> Wave(const Layout& l, uint32_t frames = 400) {
  std::vector<uint8_t> data;
  for (uint32_t f = 0; f < frames; ++f)
    for (uint16_t c = 0; c < l.channels; ++c)
      PutSample(l, 0.8 * std::sin(2.0 * M_PI * 440.0 * (c + 1) * f / 8000.0), data);
  const uint16_t frameBytes = static_cast<uint16_t>(l.channels * (l.bits / 8u));
  std::vector<uint8_t> fmt;
  Put16(fmt, l.extensible ? 0xFFFE : l.tag);
  Put16(fmt, l.channels);
  Put32(fmt, 8000);
  Put32(fmt, 8000u * frameBytes);
  Put16(fmt, frameBytes);
  Put16(fmt, l.bits);
  if (l.extensible) {
    Put16(fmt, 22);
    Put16(fmt, l.bits);
    Put32(fmt, l.channels == 2 ? 3u : 4u);
    Put16(fmt, l.tag);  // the sub-format GUID: the tag, then the fixed tail
    static const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                     0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    fmt.insert(fmt.end(), tail, tail + sizeof tail);
  }
  std::vector<uint8_t> body;
  Chunk(body, "fmt ", fmt);
  if (l.oddChunkBeforeData) Chunk(body, "LIST", {'a', 'b', 'c'});
  Chunk(body, "data", data);
  std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
  Put32(file, static_cast<uint32_t>(4 + body.size()));
  file.insert(file.end(), {'W', 'A', 'V', 'E'});
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

TEST(AudioDecodeWave, EveryLayoutReadsAsLibsndfileReadsIt) {
  const Layout layouts[] = {
      {"pcm8", 1, 8, 1},
      {"pcm16 stereo", 1, 16, 2},
      {"pcm24", 1, 24, 1},
      {"pcm32 stereo", 1, 32, 2},
      {"float32 stereo", 3, 32, 2},
      {"float64", 3, 64, 1},
      {"extensible pcm16", 1, 16, 2, true},
      {"extensible float32", 3, 32, 1, true},
      {"a padded chunk before the data", 1, 16, 1, false, true},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    const std::vector<uint8_t> file = Wave(l);
    ExpectSameSound(WithSndfile(file), WithOurReader(file));
  }
  const std::vector<uint8_t> surround = Wave({"six channels", 1, 16, 6});
  for (const Decoded& d : {WithSndfile(surround), WithOurReader(surround)}) {
    EXPECT_FALSE(d.ok);
    EXPECT_NE(d.reason.find("6 channels; only mono and stereo"), std::string::npos) << d.reason;
  }
}

// The shipped fixtures, the game's own sounds and every WAV of the fuzz corpus: the same verdicts.
TEST(AudioDecodeWave, AgreesWithLibsndfileOnEveryWaveFileWeHave) {
  int files = 0;
  for (const char* dir : {DUSTOPOLIS_TEST_DATA_DIR "/audio/resources/Sounds", DUSTOPOLIS_RESOURCES_DIR "/Sounds",
                          DUSTOPOLIS_SOURCE_DIR "/tests/fuzz/audio"}) {
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (entry.path().extension() != ".wav") continue;
      SCOPED_TRACE(entry.path().string());
      ++files;
      const std::vector<uint8_t> bytes = Read(entry.path());
      const Decoded want = WithSndfile(bytes), got = WithOurReader(bytes);
      if (want.ok) {
        ExpectSameSound(want, got);
      } else {
        EXPECT_FALSE(got.ok);
      }
    }
  }
  EXPECT_GE(files, 7);
}

}  // namespace
