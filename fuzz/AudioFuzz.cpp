// Audio clips through the decoder the loader thread runs: WAV and Ogg Vorbis, told apart by content.
#include <cstdlib>

#include "Harness.h"
#include "platform/audio/AudioDecoder.h"

// The browser build's WAV reader takes what passes the header check, as its loader does.
void BrowserWave(std::span<const uint8_t> bytes) {
  Platform::AudioData out;
  std::string reason;
  if (!Platform::AudioDecode::CheckWaveHeader(bytes, reason) || !Platform::AudioDecode::DecodeWave(bytes, out, reason))
    return;
  if (out.channels < 1 || out.channels > 2 || out.sampleRate <= 0 ||
      out.samples.size() % static_cast<size_t>(out.channels) != 0)
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BrowserWave({data, size});
  Platform::AudioData out;
  std::string error;
  const std::string display = "resources/Sounds/Fuzz.wav";
  if (!Platform::DecodeAudioMemory({data, size}, display, out, error)) {
    FuzzSupport::ExpectNamed(error, display);
    return 0;
  }
  if (out.channels < 1 || out.channels > 2 || out.sampleRate <= 0 || out.samples.empty() ||
      out.samples.size() % static_cast<size_t>(out.channels) != 0)
    std::abort();
  return 0;
}
