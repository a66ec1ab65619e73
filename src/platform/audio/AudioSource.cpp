/*
 * Keeps a source's clip, gain, pitch and loop flag in its own fields and mirrors them onto one
 * voice of the world's AudioSystem. Awake obtains the voice and pushes the stored settings, so a
 * setter called earlier changes just the field and still takes effect. Whether it plays and where
 * it is are not held here: both are asked of the system by voice id.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip_)
      .Field("volume", &AudioSource::volume_)
      .Range(0, 1)
      .Field("pitch", &AudioSource::pitch_)
      .AtLeast(0)
      .Field("loop", &AudioSource::loop_)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}

void AudioSource::Awake() {
  audio_ = GetWorld().Get<AudioSystem>();
  if (!audio_) return;
  voice_ = audio_->CreateVoice();
  audio_->SetGain(voice_, volume_);
  audio_->SetPitch(voice_, pitch_);
  audio_->SetLoop(voice_, loop_);
  audio_->AttachClip(voice_, clip_.Get());
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (audio_) audio_->DestroyVoice(voice_);
  // DestroyVoice returns the id for reuse, so forgetting it here keeps a late call from reaching
  // another source's voice.
  voice_ = 0;
  audio_ = nullptr;
}

void AudioSource::SetClip(AudioClip* clip) {
  clip_ = clip;
  if (audio_) audio_->AttachClip(voice_, clip);
}

void AudioSource::SetVolume(float gain) {
  volume_ = gain;
  if (audio_) audio_->SetGain(voice_, gain);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch;
  if (audio_) audio_->SetPitch(voice_, pitch);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (audio_) audio_->SetLoop(voice_, loop);
}

void AudioSource::Play() {
  if (audio_) audio_->Play(voice_);
}

void AudioSource::Stop() {
  if (audio_) audio_->Stop(voice_);
}

bool AudioSource::IsPlaying() const { return audio_ && audio_->IsPlaying(voice_); }

float AudioSource::GetTime() const { return audio_ ? audio_->PositionSeconds(voice_) : 0.0f; }

}  // namespace Platform
