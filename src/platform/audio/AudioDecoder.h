#pragma once
#include <string>

#include "platform/audio/AudioClip.h"

namespace Platform {

class World;

/// Decodes a WAV, OGG (or other libsndfile-readable) file into 16-bit samples. Thread-safe; touches no
/// world. Returns false with a reason naming the problem (unknown format, truncated data, too many channels).
bool DecodeAudioFile(const std::string& file, AudioData& out, std::string& error);

/// Registers the ".wav" and ".ogg" resource loaders: decode on the loader's worker thread, finish on the
/// frame loop. Does nothing if the world has no Resources service.
void InstallAudioLoaders(World& world);

}  // namespace Platform
