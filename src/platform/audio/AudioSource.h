#pragma once
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace Platform {

template <class T>
class TypeBuilder;
class AudioSystem;

/// Plays one clip at a linear gain and pitch, once or looping. Holds one voice of the world's AudioSystem
/// from creation to destruction; stops when disabled. Not spatial.
class AudioSource : public Behaviour {
 public:
  static void Describe(TypeBuilder<AudioSource>& t);

  /// The clip; null when none was set or it was unloaded since.
  AudioClip* GetClip() const { return clip_.Get(); }
  /// Stops playback and attaches the clip (null detaches).
  void SetClip(AudioClip* clip);
  /// Linear gain, default 1.
  float GetVolume() const { return volume_; }
  void SetVolume(float gain);
  /// Speed factor, default 1.
  float GetPitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool GetLoop() const { return loop_; }
  void SetLoop(bool loop);
  /// Starts the clip from its beginning (nothing without a clip).
  void Play();
  void Stop();
  /// True from Play until the clip ends (non-looping), Stop, or the clip is unloaded.
  bool IsPlaying() const;
  /// Playback position in seconds; 0 when stopped.
  float GetTime() const;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Ref<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  AudioSystem* audio_ = nullptr;  // the world's; systems outlive every component
  uint32_t voice_ = 0;
};

}  // namespace Platform
