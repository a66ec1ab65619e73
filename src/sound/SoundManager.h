#pragma once
#include <array>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace Platform {
template <class T>
class TypeBuilder;
class TypeRegistry;
}  // namespace Platform

namespace Moxel {

class ClipLoader;

/// Plays background music (two alternating channels that fade, overlap or wait) and sound effects (a pool
/// of channels) by clip name. Levels are in dB, 0 dB being full scale. Reachable through Instance().
class SoundManager : public Platform::Behaviour {
 public:
  class Clip;
  class ClipManager;
  class Channel;

  /// Passed as a BGM overlap: start when the current BGM has ended (a reservation).
  static constexpr float OverlapDurationUntilEnd = -std::numeric_limits<float>::infinity();

  SoundManager();
  ~SoundManager() override;
  static void Describe(Platform::TypeBuilder<SoundManager>& t);

  /// The manager of the world current on this thread: the last one awoken there, until it is destroyed;
  /// null otherwise. Each world has its own.
  static SoundManager* Instance();

  /// Switches BGM to the named clip. Durations in seconds, volume in dB.
  void PlayBgm(std::string_view name, float volume = 0.0f, bool loop = true, float fadeOutDuration = 0.5f,
               float fadeInDuration = 0.0f, float overlapDuration = 0.0f, bool ignoreSame = true);
  /// Queues the named clip to start when the current BGM ends.
  void ReserveBgm(std::string_view name, float volume = 0.0f, bool loop = true, float fadeInDuration = 0.0f,
                  bool ignoreSame = true);
  /// Fades the current BGM out over fadeDuration seconds.
  void StopBgm(float fadeDuration = 0.5f);
  /// Plays the named clip on an SE channel; pitch is a speed factor, delay in seconds.
  void PlaySe(std::string_view name, float volume = 0.0f, bool loop = false, bool stopSame = true, float pitch = 1.0f,
              float delay = 0.0f);
  /// Fades out every SE channel holding a clip of that name.
  void StopSe(std::string_view name, float fadeDuration = 0.0f);
  /// Stops at once every SE channel whose source loops.
  void StopAllLoopSe();
  /// Stops every SE channel at once.
  void StopAllSe();
  /// Stops BGM (over 0.5 s, or at once when immediately) and every SE at once.
  void StopAll(bool immediately = false);
  /// Advances loads, delays, fades and the reservation by deltaTime seconds. Allocates nothing.
  void ManualUpdate(float deltaTime);
  void UnloadUnused();
  bool IsClipLoading(std::string_view name) const;
  bool IsAnyClipLoading(std::initializer_list<std::string_view> names) const;
  bool IsAnyClipLoading(const std::vector<std::string>& names) const;
  /// Releases all channels and the cache; the manager is not used afterwards.
  void Dispose();

  /// 20·log10(value) for value > 0, else the lowest finite float.
  static float ToDecibel(float value);
  /// 10^(decibel/20).
  static float FromDecibel(float decibel);

  bool Muted() const { return muted; }
  void Muted(bool value) { muted = value; }
  float MasterVolume() const { return masterVolume; }
  void MasterVolume(float db) { masterVolume = db; }
  float SeVolume() const { return seVolume; }
  void SeVolume(float db) { seVolume = db; }
  float BgmVolume() const { return bgmVolume; }
  void BgmVolume(float db) { bgmVolume = db; }
  /// Either BGM channel is playing (waiting for a delay or a clip does not count).
  bool BgmPlaying() const;
  /// The current BGM channel is playing and loops.
  bool BgmLooping() const;
  /// Clip name of the current BGM channel; null when it holds no clip.
  const std::string* BgmName() const;

  /// Inspection for tools and tests.
  const Channel& SeChannel(int index) const { return *seChannels[index]; }
  int SeChannelCount() const { return static_cast<int>(seChannels.size()); }
  const Channel& BgmChannel(int index) const { return *bgmChannels[index]; }
  int NextBgmChannelIndex() const { return nextBgmChannelIndex; }
  ClipManager* GetClipManager() const { return clipManager.get(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SwitchBgm(std::string_view name, float volume, bool loop, float fadeOutDuration, float fadeInDuration,
                 float overlapDuration, bool ignoreSame);
  bool Refused(float levelModifier, float volume) const;
  std::unique_ptr<Channel> CreateChannel(const std::string& name);
  // One-argument forms for scene responses.
  void PlayBgmNamed(const std::string& name) { PlayBgm(name); }
  void ReserveBgmNamed(const std::string& name) { ReserveBgm(name); }
  void StopBgmDefault() { StopBgm(); }
  void PlaySeNamed(const std::string& name) { PlaySe(name); }
  void StopSeNamed(const std::string& name) { StopSe(name); }
  void StopAllDefault() { StopAll(); }

  int seChannelCount = 4;
  float masterVolume = 0.0f;
  float bgmVolume = 0.0f;
  float seVolume = 0.0f;
  bool muted = false;
  std::string assetRootPath;
  float silenceDb = -80.0f;
  int clipCacheSize = 32;
  bool autoUpdate = true;

  std::vector<std::unique_ptr<Channel>> seChannels;
  std::array<std::unique_ptr<Channel>, 2> bgmChannels;
  int nextBgmChannelIndex = 0;
  std::unique_ptr<ClipManager> clipManager;
  std::unique_ptr<ClipLoader> ownLoader;  // when the world offers no ClipLoader service
  bool bgmReserved = false;
};

}  // namespace Moxel
