/*
 * Plays sounds through OpenAL. The factory opens a device, makes a context current on it and hands
 * both to the backend, which owns them until it is destroyed. Buffer and voice ids are OpenAL's
 * own buffer and source names, with 0 for a failed creation, and every al call acts on the current
 * context, so the backend depends on its context staying current. A separate check guesses from
 * the environment whether there is any sound output, without opening a device.
 */
#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <filesystem>

#include "platform/audio/AudioBackend.h"

namespace Platform {

namespace {

class OpenAlAudioBackend final : public AudioBackend {
 public:
  OpenAlAudioBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    const ALCchar* name = alcGetString(device_, ALC_ALL_DEVICES_SPECIFIER);
    name_ = std::string("OpenAL: ") + (name ? name : "device");
  }
  ~OpenAlAudioBackend() override {
    // The order matters: a context has to be released as current before it is destroyed, and a
    // device can close only once its contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }
  std::string Name() const override { return name_; }

  uint32_t CreateBuffer(const AudioData& data) override {
    // OpenAL's basic 16-bit formats are mono and stereo, so other layouts get 0, as does a clip
    // without samples.
    if (data.samples.empty() || (data.channels != 1 && data.channels != 2)) return 0;
    // The error flag stays set until it is read; clearing it here makes the check below speak for
    // alGenBuffers alone.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    // OpenAL copies the samples and wants the size in bytes: 88200 samples are 176400 bytes.
    alBufferData(buffer, data.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, data.samples.data(),
                 static_cast<ALsizei>(data.samples.size() * sizeof(int16_t)), data.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      // The name exists although the upload failed, so it is given back before reporting failure.
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    return buffer;
  }
  // OpenAL refuses to delete a buffer that is still attached to a source, so voices using it must
  // be given another buffer or 0 first.
  void DestroyBuffer(uint32_t buffer) override {
    ALuint b = buffer;
    alDeleteBuffers(1, &b);
  }
  uint32_t CreateVoice() override {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Non-spatial: at the listener, so gain and pitch are all that shape the sound.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    // With the position relative to the listener, the zero vector keeps the source there wherever
    // the listener moves.
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    return source;
  }
  void DestroyVoice(uint32_t voice) override {
    ALuint s = voice;
    alSourceStop(s);
    alDeleteSources(1, &s);
  }
  void SetBuffer(uint32_t voice, uint32_t buffer) override {
    // OpenAL rejects a new buffer on a playing or paused source, so the voice is stopped first.
    // Buffer 0 detaches the current one.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
  }
  // OpenAL rejects a negative gain and would keep the old value; here it becomes silence.
  void SetGain(uint32_t voice, float gain) override { alSourcef(voice, AL_GAIN, gain >= 0.0f ? gain : 0.0f); }
  // OpenAL needs a pitch above zero, so zero and below become a crawl that is close to standing
  // still.
  void SetPitch(uint32_t voice, float pitch) override { alSourcef(voice, AL_PITCH, pitch > 0.0f ? pitch : 1e-4f); }
  void SetLoop(uint32_t voice, bool loop) override { alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE); }
  void Play(uint32_t voice) override { alSourcePlay(voice); }
  void Stop(uint32_t voice) override {
    alSourceStop(voice);
    // Rewinding puts the source back to its initial state with the offset at 0.
    alSourceRewind(voice);
  }
  bool IsPlaying(uint32_t voice) const override {
    // The preset value is what remains if the query fails, so an invalid voice reads as not
    // playing. A paused source also gives false.
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }
  float PositionSeconds(uint32_t voice) const override {
    ALfloat seconds = 0.0f;
    alGetSourcef(voice, AL_SEC_OFFSET, &seconds);
    return seconds;
  }

 private:
  ALCdevice* device_;
  ALCcontext* context_;
  std::string name_;
};

}  // namespace

// A null deviceName asks OpenAL for its default device. On failure everything opened so far is
// released, error is set and the result is null.
std::unique_ptr<AudioBackend> CreateOpenAlAudioBackend(const char* deviceName, std::string& error) {
  ALCdevice* device = alcOpenDevice(deviceName);
  if (!device) {
    error = std::string("can't open the audio device ") + (deviceName ? deviceName : "(default)");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // Either step may fail: without a context only the device is closed, otherwise the context goes
  // first.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    error = "can't create an audio context on the device";
    return nullptr;
  }
  return std::make_unique<OpenAlAudioBackend>(device, context);
}

bool IsAudioOutputLikelyPresent() {
#ifdef __EMSCRIPTEN__
  return true;  // the browser's audio, which plays once the page has been touched
#else
  // An empty ALSOFT_DRIVERS does not count, while the two variables below count as soon as they
  // are set.
  if (const char* drivers = std::getenv("ALSOFT_DRIVERS"); drivers && *drivers) return true;
  if (std::getenv("ALSOFT_CONF")) return true;
  if (std::getenv("PULSE_SERVER")) return true;
  // The error_code overloads of exists return false on a failed lookup instead of throwing.
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  // Sound servers put their sockets in the user's runtime directory, so either name there hints at
  // output even without /dev/snd.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
    if (std::filesystem::exists(std::filesystem::path(runtime) / "pulse" / "native", ec) ||
        std::filesystem::exists(std::filesystem::path(runtime) / "pipewire-0", ec))
      return true;
  return false;
#endif
}

}  // namespace Platform
