#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/AudioClip.h"

namespace Platform {

class World;

/// Longest sound decoded, in sample frames (20 minutes at 48 kHz); longer ones are refused.
inline constexpr int64_t kMaxAudioFrames = 48000LL * 60 * 20;
/// Highest sample rate accepted, in samples per second.
inline constexpr int kMaxAudioSampleRate = 384000;
/// Largest audio file read, in bytes.
inline constexpr int64_t kMaxAudioFileBytes = 256LL << 20;

/// Decodes a WAV or Ogg Vorbis file (natively also another format the sound file library reads) into
/// 16-bit samples. Thread-safe; touches no world. Returns false with a reason that starts with display (the
/// name for messages) and names the problem: unknown format, truncated data, impossible header fields,
/// too many channels, too long.
bool DecodeAudioFile(const std::string& file, const std::string& display, AudioData& out, std::string& error);
/// The same from the bytes of a file; the format is read from the content, not the name.
bool DecodeAudioMemory(std::span<const uint8_t> bytes, const std::string& display, AudioData& out, std::string& error);

/// Registers the ".wav" and ".ogg" resource loaders: decode on the loader's worker thread, finish on the
/// frame loop. Does nothing if the world has no Resources service.
void InstallAudioLoaders(World& world);

namespace AudioDecode {
// The decoders behind DecodeAudioMemory; each appends to out.samples and sets its layout. Natively
// Vorbis and libsndfile; in the browser Vorbis and DecodeWave.
bool DecodeVorbis(std::span<const uint8_t> bytes, AudioData& out, std::string& reason);
bool DecodeSndfile(std::span<const uint8_t> bytes, AudioData& out, std::string& reason);
/// WAV with our own reader: 8, 16, 24 or 32-bit integer and 32 or 64-bit float samples, plain or
/// extensible. The browser build's, built everywhere so that it is tested against libsndfile.
bool DecodeWave(std::span<const uint8_t> bytes, AudioData& out, std::string& reason);
/// Checks the header fields of a RIFF/WAVE file before any decoder trusts them.
bool CheckWaveHeader(std::span<const uint8_t> bytes, std::string& reason);
}  // namespace AudioDecode

}  // namespace Platform
