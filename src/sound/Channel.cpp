#include "sound/Channel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "sound/ClipManager.h"

namespace Moxel {

SoundManager::Channel::Channel(Platform::AudioSource* audioSource) : source(audioSource) {}

SoundManager::Channel::~Channel() {
  if (clip) clip->Release();
}

const std::string* SoundManager::Channel::ClipName() const { return clip ? &clip->Name() : nullptr; }

bool SoundManager::Channel::HasClipNamed(std::string_view name) const { return clip && clip->Name() == name; }

bool SoundManager::Channel::Looping() const {
  const Platform::AudioSource* s = source.Get();
  return s && s->GetLoop();
}

void SoundManager::Channel::SetSourceLevel(float level) {
  if (Platform::AudioSource* s = source.Get()) s->SetVolume(FromDecibel(level));
}

void SoundManager::Channel::RequestPlay(std::shared_ptr<Clip> newClip, float requestVolume, float volumeModifier,
                                        bool loop, float pitch, float requestDelay, float fadeDuration,
                                        bool startWithPaused, float silenceDb, double nowSeconds) {
  if (!newClip || newClip->Exception()) return;
  StopImmediately();
  baseVolume = requestVolume;
  if (Platform::AudioSource* s = source.Get()) {
    s->SetLoop(loop);
    s->SetPitch(pitch);
  }
  clip = std::move(newClip);
  clip->Refer();
  playRequested = true;
  // A negative duration is treated as none: its speed would run the wrong way.
  if (fadeDuration > 0.0f) {
    fadeSpeed = (baseVolume - silenceDb) / fadeDuration;
    fadedVolume = silenceDb;
  } else {
    fadeSpeed = 0.0f;
    fadedVolume = baseVolume;
  }
  // Volume records what the source was given, so the first update does not set the same gain again.
  volume = fadedVolume + volumeModifier;
  SetSourceLevel(volume);
  delay = requestDelay;
  paused = startWithPaused;
  ManualUpdate(0.0f, volumeModifier, silenceDb);
  estimatedEndTime = loop ? LatestTime : nowSeconds + static_cast<double>(clip ? clip->Length() : 0.0f);
}

void SoundManager::Channel::ManualUpdate(float deltaTime, float volumeModifier, float silenceDb) {
  if (paused) return;
  Platform::AudioSource* s = source.Get();
  if (playRequested) {
    const float remaining = delay;
    delay -= deltaTime;
    if (remaining > 0.0f || clip->Loading()) return;
    playRequested = false;
    if (Platform::AudioClip* audioClip = clip->GetAudioClip(); audioClip && s) {
      s->SetClip(audioClip);
      s->Play();
      playing = true;
    }
  }
  if (!playing) return;
  // An infinite speed (a stop with no fade) times a zero step is not a number; a zero step changes nothing.
  if (fadeSpeed != 0.0f && deltaTime > 0.0f) {
    // A fade never goes above full scale, even from a request above 0 dB.
    fadedVolume = std::clamp(fadedVolume + fadeSpeed * deltaTime, silenceDb, 0.0f);
    if (fadeSpeed > 0.0f && fadedVolume >= baseVolume) {
      // A fade-in ends at the request's own level.
      fadedVolume = baseVolume;
      fadeSpeed = 0.0f;
    }
    if (fadedVolume <= silenceDb && fadeSpeed < 0.0f) {
      StopImmediately();
      s = nullptr;
    }
  }
  const bool sourcePlaying = s && playing && s->IsPlaying();
  if (sourcePlaying) {
    const float level = fadedVolume + volumeModifier;
    if (level != volume) {
      volume = level;
      SetSourceLevel(level);
    }
    seenPlaying = true;
    if (!actuallyStarted && s->GetTime() != 0.0f) actuallyStarted = true;
  } else if (playing && (actuallyStarted || seenPlaying)) {
    // Ended. A clip shorter than one update can stop before its position was ever seen off 0.
    StopImmediately();
  }
}

void SoundManager::Channel::Stop(float fadeDuration, float silenceDb) {
  fadeSpeed = (silenceDb - baseVolume) / std::max(0.0f, fadeDuration);
}

void SoundManager::Channel::StopImmediately() {
  if (Platform::AudioSource* s = source.Get()) s->Stop();
  if (clip) {
    clip->Release();
    clip.reset();
  }
  playRequested = false;
  actuallyStarted = false;
  seenPlaying = false;
  playing = false;
}

void SoundManager::Channel::Dispose() {
  if (clip) {
    clip->Release();
    clip.reset();
  }
  if (Platform::AudioSource* s = source.Get()) {
    Platform::SceneObject& obj = s->GetSceneObject();
    if (!obj.IsDestroyQueued()) obj.GetWorld().Destroy(&obj);
  }
  source.Reset();
}

}  // namespace Moxel
