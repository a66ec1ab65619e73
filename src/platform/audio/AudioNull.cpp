/*
 * Plays sounds on paper: it keeps the length of each buffer and the position of each voice, and
 * produces no output. Time moves only through Advance, which steps the playing voices and then
 * loops or stops those that reach the end of their buffer. Buffers and voices live in two vectors
 * and are named by index + 1, so 0 means none. Destroyed entries stay in place, marked dead, and
 * their ids are handed out again.
 */
#include <cmath>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace Platform {

namespace {

class NullAudioBackend final : public AudioBackend {
 public:
  std::string Name() const override { return "null"; }

  uint32_t CreateBuffer(const AudioData& data) override {
    // Only the length is kept, not the samples. 88200 stereo samples are 44100 frames, which at
    // 44100 Hz last 1 second.
    const int frames = data.channels > 0 ? static_cast<int>(data.samples.size()) / data.channels : 0;
    const float length = data.sampleRate > 0 ? static_cast<float>(frames) / static_cast<float>(data.sampleRate) : 0.0f;
    return Acquire(buffers_, freeBuffers_, Buffer{length, true});
  }
  void DestroyBuffer(uint32_t buffer) override {
    if (!ValidBuffer(buffer)) return;
    // Voices are detached before the id is freed. Otherwise they would keep pointing at it and
    // play whatever sound is given the same id next.
    for (Voice& v : voices_)
      if (v.alive && v.buffer == buffer) {
        v.buffer = 0;
        v.playing = false;
        v.position = 0.0f;
      }
    buffers_[buffer - 1].alive = false;
    freeBuffers_.push_back(buffer);
  }
  uint32_t CreateVoice() override { return Acquire(voices_, freeVoices_, Voice{}); }
  void DestroyVoice(uint32_t voice) override {
    // A second destroy of the same id stops here, which keeps the id from entering the free list
    // twice and being given to two owners.
    if (!ValidVoice(voice)) return;
    voices_[voice - 1].alive = false;
    freeVoices_.push_back(voice);
  }
  void SetBuffer(uint32_t voice, uint32_t buffer) override {
    if (!ValidVoice(voice)) return;
    Voice& v = voices_[voice - 1];
    // An unknown or destroyed buffer counts as none, so a voice never holds a dead id.
    v.buffer = ValidBuffer(buffer) ? buffer : 0;
    v.playing = false;
    v.position = 0.0f;
  }
  void SetGain(uint32_t voice, float gain) override {
    if (ValidVoice(voice)) voices_[voice - 1].gain = gain;
  }
  void SetPitch(uint32_t voice, float pitch) override {
    if (ValidVoice(voice)) voices_[voice - 1].pitch = pitch;
  }
  void SetLoop(uint32_t voice, bool loop) override {
    if (ValidVoice(voice)) voices_[voice - 1].loop = loop;
  }
  // Starts from the beginning even if the voice is already playing; a voice without a buffer stays
  // silent.
  void Play(uint32_t voice) override {
    if (!ValidVoice(voice)) return;
    Voice& v = voices_[voice - 1];
    v.position = 0.0f;
    // Like a device, playing until the next mix even when the clip is empty.
    v.playing = v.buffer != 0;
  }
  void Stop(uint32_t voice) override {
    if (!ValidVoice(voice)) return;
    voices_[voice - 1].playing = false;
    voices_[voice - 1].position = 0.0f;
  }
  bool IsPlaying(uint32_t voice) const override { return ValidVoice(voice) && voices_[voice - 1].playing; }
  float PositionSeconds(uint32_t voice) const override {
    return ValidVoice(voice) ? voices_[voice - 1].position : 0.0f;
  }

  void Advance(float seconds) override {
    if (seconds <= 0.0f) return;
    for (Voice& v : voices_) {
      if (!v.alive || !v.playing) continue;
      // The index needs no check: Play sets playing only with a buffer attached, and SetBuffer and
      // DestroyBuffer clear it.
      const float length = buffers_[v.buffer - 1].length;
      // Pitch scales the speed, so 0.5 seconds at pitch 2 moves 1 second on. A pitch of zero or
      // less holds the position.
      v.position += seconds * (v.pitch > 0.0f ? v.pitch : 0.0f);
      if (v.position < length) continue;
      // The length test keeps an empty looping clip from reaching fmod with 0, which gives NaN;
      // such a clip stops instead.
      if (v.loop && length > 0.0f) {
        // Keeps the overshoot: in a 2 second loop, position 2.4 becomes 0.4, even if the step
        // spanned several rounds.
        v.position = std::fmod(v.position, length);
      } else {
        v.playing = false;
        v.position = 0.0f;
      }
    }
  }

 private:
  struct Buffer {
    float length = 0.0f;
    bool alive = false;
  };
  struct Voice {
    uint32_t buffer = 0;
    float gain = 1.0f;
    float pitch = 1.0f;
    float position = 0.0f;
    bool loop = false;
    bool playing = false;
    bool alive = true;
  };
  // Reuses the most recently freed id, otherwise appends. The whole entry is overwritten, so no
  // gain, pitch or position of the previous owner survives.
  template <class T>
  static uint32_t Acquire(std::vector<T>& items, std::vector<uint32_t>& freeIds, T item) {
    item.alive = true;
    if (!freeIds.empty()) {
      const uint32_t id = freeIds.back();
      freeIds.pop_back();
      items[id - 1] = item;
      return id;
    }
    items.push_back(item);
    return static_cast<uint32_t>(items.size());
  }
  bool ValidVoice(uint32_t id) const { return id > 0 && id <= voices_.size() && voices_[id - 1].alive; }
  bool ValidBuffer(uint32_t id) const { return id > 0 && id <= buffers_.size() && buffers_[id - 1].alive; }

  std::vector<Buffer> buffers_;
  std::vector<Voice> voices_;
  std::vector<uint32_t> freeBuffers_, freeVoices_;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

}  // namespace Platform
