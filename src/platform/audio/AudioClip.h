#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Asset.h"

namespace Platform {

/// Decoded audio: interleaved 16-bit samples, mono or stereo.
struct AudioData {
  int channels = 1;
  int sampleRate = 44100;
  std::vector<int16_t> samples;  // frames × channels, interleaved
};

/// A sound asset loaded from a .wav or .ogg file. The backend's copy is made when a source first plays it
/// and returned when the clip is unloaded (sources still using it are stopped then).
class AudioClip : public Asset {
 public:
  AudioClip() = default;
  explicit AudioClip(AudioData data) : data_(std::move(data)) {}

  /// Length in seconds.
  float Length() const {
    return data_.sampleRate > 0 ? static_cast<float>(Frames()) / static_cast<float>(data_.sampleRate) : 0.0f;
  }
  /// Number of sample frames (one sample per channel each).
  int Frames() const { return data_.channels > 0 ? static_cast<int>(data_.samples.size()) / data_.channels : 0; }
  int Channels() const { return data_.channels; }
  /// Samples per second.
  int Frequency() const { return data_.sampleRate; }
  const AudioData& Data() const { return data_; }

  void OnDisable() override;

 private:
  friend class AudioSystem;
  AudioData data_;
  uint32_t buffer_ = 0;  // backend buffer, 0 until first played
};

}  // namespace Platform
