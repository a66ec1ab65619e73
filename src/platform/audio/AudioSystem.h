#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Object.h"
#include "platform/core/System.h"

namespace Platform {

class World;

/// The world's audio service: owns the backend and the voices of audio sources, and uploads clips on
/// their first use. Starts on the null backend. Whether a voice plays and where it is are kept here,
/// advanced after LateUpdate by the frame's unscaled time (as a device keeps playing in real time whatever
/// the game's time scale), never read from a device: the game decides on them, so a play goes the same
/// way with a sound card, without one and in a replay.
class AudioSystem : public System {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  /// Switches to an OpenAL Soft device (null name: the default device). Without one, stays on the null
  /// backend and logs one info line. Returns true when a device is in use.
  bool OpenDevice(const char* deviceName = nullptr);
  /// Replaces the backend. Existing voices move over with their settings but stop; clips upload again.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  bool IsNullBackend() const { return isNull_; }
  std::string BackendName() const { return backend_->Name(); }

  /// A voice handle for an audio source (never 0).
  uint32_t CreateVoice();
  void DestroyVoice(uint32_t voice);
  /// Attaches a clip (null detaches), stopping the voice.
  void AttachClip(uint32_t voice, AudioClip* clip);
  /// A clip is going away: voices holding it stop and detach, its device copy is freed.
  void ReleaseClip(AudioClip& clip);
  void SetGain(uint32_t voice, float gain);
  void SetPitch(uint32_t voice, float pitch);
  void SetLoop(uint32_t voice, bool loop);
  void Play(uint32_t voice);
  void Stop(uint32_t voice);
  bool IsPlaying(uint32_t voice) const;
  /// Seconds into the clip by the game's clock; 0 when stopped.
  float PositionSeconds(uint32_t voice) const;

  void RunPhase(FramePhase phase, float deltaSeconds) override;

 private:
  struct Voice {
    uint32_t backendVoice = 0;
    Ref<AudioClip> clip;
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool alive = false;
    // The game's clock of the voice.
    bool playing = false;
    float position = 0.0f;
    float length = 0.0f;
  };
  Voice* Find(uint32_t voice) {
    return voice > 0 && voice <= voices_.size() && voices_[voice - 1].alive ? &voices_[voice - 1] : nullptr;
  }
  const Voice* Find(uint32_t voice) const {
    return voice > 0 && voice <= voices_.size() && voices_[voice - 1].alive ? &voices_[voice - 1] : nullptr;
  }
  uint32_t BufferOf(AudioClip& clip);
  static void Rewind(Voice& v) {
    v.playing = false;
    v.position = 0.0f;
  }
  /// Gives the current backend back every voice and buffer made on it.
  void ReleaseBackendObjects();

  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  bool isNull_ = true;
  std::vector<Voice> voices_;
  std::vector<uint32_t> freeVoices_;
  std::vector<Ref<AudioClip>> uploaded_;  // clips holding a device copy
};

}  // namespace Platform
