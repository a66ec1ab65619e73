#pragma once
#include <limits>
#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "sound/SoundManager.h"

namespace Moxel {

/// One playback lane: an audio source on a scene object of its own, the clip it plays or waits for (one
/// reference held), the request's level, delay and fade.
class SoundManager::Channel {
 public:
  /// EstimatedEndTime of looping sounds and the start of the earliest-end search.
  static constexpr double LatestTime = std::numeric_limits<double>::max();

  explicit Channel(Platform::AudioSource* source);
  ~Channel();

  /// Starts a request (see the sound manager's rules); a clip that has already failed is refused.
  /// nowSeconds is the wall clock, for EstimatedEndTime.
  void RequestPlay(std::shared_ptr<Clip> clip, float baseVolume, float volumeModifier, bool loop, float pitch,
                   float delay, float fadeDuration, bool startWithPaused, float silenceDb, double nowSeconds);
  /// Advances the delay, the start, the fade and the end detection by deltaTime seconds.
  void ManualUpdate(float deltaTime, float volumeModifier, float silenceDb);
  /// Fades from the current level to silence over fadeDuration seconds, then stops.
  void Stop(float fadeDuration, float silenceDb);
  /// Stops the source and gives up the clip.
  void StopImmediately();
  void EndPause() { paused = false; }
  /// Gives up the clip and destroys the source's scene object.
  void Dispose();

  bool Playing() const { return playing; }
  /// Requested or playing.
  bool Busy() const { return playRequested || playing; }
  bool PlayRequested() const { return playRequested; }
  bool ActuallyStarted() const { return actuallyStarted; }
  bool Paused() const { return paused; }
  const Clip* GetClip() const { return clip.get(); }
  /// The clip's name; null without a clip.
  const std::string* ClipName() const;
  bool HasClipNamed(std::string_view name) const;
  /// The source's loop flag.
  bool Looping() const;
  /// dB.
  float BaseVolume() const { return baseVolume; }
  /// Total level last given to the source, dB.
  float Volume() const { return volume; }
  float FadedVolume() const { return fadedVolume; }
  float FadeSpeed() const { return fadeSpeed; }
  /// Wall-clock seconds; LatestTime for looping sounds.
  double EstimatedEndTime() const { return estimatedEndTime; }
  Platform::AudioSource* Source() const { return source.Get(); }

 private:
  void SetSourceLevel(float level);

  Platform::Ref<Platform::AudioSource> source;
  std::shared_ptr<Clip> clip;
  float baseVolume = 0.0f;
  float volume = 0.0f;
  double estimatedEndTime = 0.0;
  bool playing = false;
  bool playRequested = false;
  bool actuallyStarted = false;
  bool seenPlaying = false;  // the source reported playing since it was started
  float delay = 0.0f;
  float fadeSpeed = 0.0f;
  float fadedVolume = 0.0f;
  bool paused = false;
};

}  // namespace Moxel
