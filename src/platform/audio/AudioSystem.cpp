/*
 * Keeps the playback state of voices and mirrors commands to a replaceable backend. Callers hold
 * ids that Find turns into a live Voice; a zero or dead id has no effect. A Voice remembers its
 * settings, so SetBackend can rebuild it on another backend, while RunPhase moves the clock that
 * IsPlaying and PositionSeconds answer from. BufferOf uploads a clip when it is attached, and
 * uploaded_ lists the clips to free later.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace Platform {

AudioSystem::AudioSystem(World& world) : world_(world), backend_(CreateNullAudioBackend()) {}

AudioSystem::~AudioSystem() { ReleaseBackendObjects(); }

// Voices go before buffers, because OpenAL will not delete a buffer that a source still holds.
// Zeroing buffer_ makes BufferOf upload the clip again on the next backend.
void AudioSystem::ReleaseBackendObjects() {
  for (Voice& v : voices_)
    if (v.alive && v.backendVoice) backend_->DestroyVoice(v.backendVoice);
  for (auto& clip : uploaded_)
    if (AudioClip* c = clip.Get()) {
      backend_->DestroyBuffer(c->buffer_);
      c->buffer_ = 0;
    }
}

bool AudioSystem::OpenDevice(const char* deviceName) {
  std::string error;
  std::unique_ptr<AudioBackend> device;
  if (deviceName || IsAudioOutputLikelyPresent()) device = CreateOpenAlAudioBackend(deviceName, error);
  else error = "no audio device found";
  if (!device) {
    world_.GetLog().Info(error + "; sound plays silently on the null audio backend");
    return false;
  }
  SetBackend(std::move(device));
  world_.GetLog().Info("audio on " + backend_->Name());
  return true;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return;
  // Must run while backend_ is still the old one, since the ids being freed mean nothing to its
  // replacement.
  ReleaseBackendObjects();
  uploaded_.clear();
  backend_ = std::move(backend);
  isNull_ = backend_->Name() == "null";
  for (Voice& v : voices_) {
    if (!v.alive) continue;
    v.backendVoice = backend_->CreateVoice();
    backend_->SetGain(v.backendVoice, v.gain);
    backend_->SetPitch(v.backendVoice, v.pitch);
    backend_->SetLoop(v.backendVoice, v.loop);
    if (AudioClip* c = v.clip.Get()) backend_->SetBuffer(v.backendVoice, BufferOf(*c));
  }
}

uint32_t AudioSystem::CreateVoice() {
  Voice v;
  v.alive = true;
  v.backendVoice = backend_->CreateVoice();
  // Ids are the index plus one, which keeps 0 free as no voice: the third voice sits at voices_[2]
  // and has id 3. A freed id is reused before the vector grows.
  if (!freeVoices_.empty()) {
    const uint32_t id = freeVoices_.back();
    freeVoices_.pop_back();
    voices_[id - 1] = v;
    return id;
  }
  voices_.push_back(v);
  return static_cast<uint32_t>(voices_.size());
}

void AudioSystem::DestroyVoice(uint32_t voice) {
  Voice* v = Find(voice);
  if (!v) return;
  if (v->backendVoice) backend_->DestroyVoice(v->backendVoice);
  *v = Voice{};
  // The reset above cleared alive, so a second destroy of this id stops at Find and cannot list it
  // twice.
  freeVoices_.push_back(voice);
}

uint32_t AudioSystem::BufferOf(AudioClip& clip) {
  if (clip.buffer_ == 0) {
    clip.buffer_ = backend_->CreateBuffer(clip.Data());
    if (clip.buffer_ != 0) uploaded_.emplace_back(&clip);
  }
  return clip.buffer_;
}

void AudioSystem::AttachClip(uint32_t voice, AudioClip* clip) {
  Voice* v = Find(voice);
  if (!v) return;
  v->clip = clip;
  Rewind(*v);
  v->length = 0.0f;
  if (clip) {
    const AudioData& d = clip->Data();
    // Samples are counted across channels: 88200 samples in 2 channels are 44100 frames, one
    // second at 44100 Hz. No channels or no rate leaves length 0.
    const int frames = d.channels > 0 ? static_cast<int>(d.samples.size()) / d.channels : 0;
    if (d.sampleRate > 0) v->length = static_cast<float>(frames) / static_cast<float>(d.sampleRate);
  }
  if (v->backendVoice) backend_->SetBuffer(v->backendVoice, clip ? BufferOf(*clip) : 0);
}

// Call it while the clip still resolves through its Ref; once its handle is unregistered, Get
// returns null and no voice would match.
void AudioSystem::ReleaseClip(AudioClip& clip) {
  for (Voice& v : voices_)
    if (v.alive && v.clip.Get() == &clip) {
      if (v.backendVoice) backend_->SetBuffer(v.backendVoice, 0);
      v.clip.Reset();
      Rewind(v);
    }
  if (clip.buffer_ == 0) return;
  backend_->DestroyBuffer(clip.buffer_);
  clip.buffer_ = 0;
  std::erase_if(uploaded_, [&clip](const Ref<AudioClip>& r) { return r.Get() == &clip || !r; });
}

void AudioSystem::SetGain(uint32_t voice, float gain) {
  if (Voice* v = Find(voice)) {
    v->gain = gain;
    if (v->backendVoice) backend_->SetGain(v->backendVoice, gain);
  }
}

void AudioSystem::SetPitch(uint32_t voice, float pitch) {
  if (Voice* v = Find(voice)) {
    v->pitch = pitch;
    if (v->backendVoice) backend_->SetPitch(v->backendVoice, pitch);
  }
}

void AudioSystem::SetLoop(uint32_t voice, bool loop) {
  if (Voice* v = Find(voice)) {
    v->loop = loop;
    if (v->backendVoice) backend_->SetLoop(v->backendVoice, loop);
  }
}

void AudioSystem::Play(uint32_t voice) {
  Voice* v = Find(voice);
  if (!v || !v->clip) return;
  // Playing until the next frame's end even when the clip is empty, as a device does until its next mix.
  v->playing = true;
  v->position = 0.0f;
  if (v->backendVoice) backend_->Play(v->backendVoice);
}

void AudioSystem::Stop(uint32_t voice) {
  Voice* v = Find(voice);
  if (!v) return;
  Rewind(*v);
  if (v->backendVoice) backend_->Stop(v->backendVoice);
}

bool AudioSystem::IsPlaying(uint32_t voice) const {
  const Voice* v = Find(voice);
  return v && v->playing;
}

float AudioSystem::PositionSeconds(uint32_t voice) const {
  const Voice* v = Find(voice);
  return v ? v->position : 0.0f;
}

void AudioSystem::RunPhase(FramePhase phase, float) {
  if (phase != FramePhase::AfterLate) return;
  const float seconds = world_.GetTime().UnscaledDeltaTime();
  backend_->Advance(seconds);
  if (seconds <= 0.0f) return;
  for (Voice& v : voices_) {
    if (!v.alive || !v.playing) continue;
    v.position += seconds * (v.pitch > 0.0f ? v.pitch : 0.0f);
    if (v.position < v.length) continue;
    // With length 2, a position of 1.9 plus 0.2 s at pitch 1.5 gives 2.2, which loops to 0.2; fmod
    // also covers a step longer than the clip. Length 0 goes to Rewind even when looping, as fmod
    // by zero is NaN.
    if (v.loop && v.length > 0.0f) v.position = std::fmod(v.position, v.length);
    else Rewind(v);
  }
}

}  // namespace Platform
