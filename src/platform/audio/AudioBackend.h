#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace Platform {

/// What a sound device offers: buffers (decoded clips) and voices that play one buffer each.
/// Ids are never 0; 0 means "none". Every call runs on the frame-loop thread.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Short name for logs ("null", "OpenAL: <device>").
  virtual std::string Name() const = 0;
  /// Copies the clip's samples to the device; 0 on failure.
  virtual uint32_t CreateBuffer(const AudioData& data) = 0;
  virtual void DestroyBuffer(uint32_t buffer) = 0;
  virtual uint32_t CreateVoice() = 0;
  virtual void DestroyVoice(uint32_t voice) = 0;
  /// Stops the voice and attaches the buffer (0 detaches).
  virtual void SetBuffer(uint32_t voice, uint32_t buffer) = 0;
  /// Linear gain (1 is full scale).
  virtual void SetGain(uint32_t voice, float gain) = 0;
  /// Playback speed factor (1 is normal).
  virtual void SetPitch(uint32_t voice, float pitch) = 0;
  virtual void SetLoop(uint32_t voice, bool loop) = 0;
  /// Starts from the beginning (restarts a playing voice).
  virtual void Play(uint32_t voice) = 0;
  /// Stops and rewinds.
  virtual void Stop(uint32_t voice) = 0;
  virtual bool IsPlaying(uint32_t voice) const = 0;
  /// Playback position in seconds; 0 when stopped.
  virtual float PositionSeconds(uint32_t voice) const = 0;
  /// Time passing for backends without a clock of their own (seconds of real time).
  virtual void Advance(float /*seconds*/) {}
};

/// Plays to nowhere; a playing voice's position advances with Advance, a non-looping voice stops at its
/// clip's end and a looping one wraps.
std::unique_ptr<AudioBackend> CreateNullAudioBackend();

/// Opens an OpenAL Soft device (null name: the default device). Returns null with the reason on failure.
std::unique_ptr<AudioBackend> CreateOpenAlAudioBackend(const char* deviceName, std::string& error);

/// False when the default device can only fail (no sound card, no sound server, no driver chosen in the
/// environment); opening it then would just print the driver's complaints.
bool IsAudioOutputLikelyPresent();

}  // namespace Platform
