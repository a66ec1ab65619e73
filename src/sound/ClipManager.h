#pragma once
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"
#include "sound/ClipLoader.h"
#include "sound/SoundManager.h"

namespace Platform {
class Log;
}

namespace Moxel {

/// One cached clip: loading, loaded (GetAudioClip set) or failed (Exception set), with a count of holders.
/// Shared so that a channel still holding a clip that was unloaded under it keeps a valid (disposed) object.
class SoundManager::Clip {
 public:
  Clip(std::unique_ptr<ClipLoader::Request> loadRequest, std::string name, ClipLoader& loader, Platform::Log& log);
  ~Clip();
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;

  /// The name asked for, without the root path.
  const std::string& Name() const { return name; }
  /// The load error; null while loading and after a successful load.
  const std::exception* Exception() const { return exception ? &*exception : nullptr; }
  /// The loaded clip; null while loading, after a failure, or once unloaded.
  Platform::AudioClip* GetAudioClip() const { return audioClip.Get(); }
  bool Loading() const { return !loaded && !exception; }
  bool Referenced() const { return referenceCount > 0; }
  int ReferenceCount() const { return referenceCount; }
  /// Seconds; 0 while loading or failed.
  float Length() const;

  void Refer() { ++referenceCount; }
  void Release() { --referenceCount; }
  /// Completes the load once the request is done (deltaTime is not used).
  void ManualUpdate(float deltaTime);
  /// Returns a completed load's asset to the engine and drops the request.
  void Dispose();

 private:
  friend class SoundManager::ClipManager;
  int referenceCount = 0;
  std::unique_ptr<ClipLoader::Request> loadRequest;
  std::string name;
  std::optional<std::runtime_error> exception;
  Platform::Ref<Platform::AudioClip> audioClip;
  bool loaded = false;
  ClipLoader* loader;
  Platform::Log* log;
  std::list<std::shared_ptr<Clip>>::iterator listNode;
};

/// The clip cache: clips by name, most recently requested first; unreferenced clips beyond cacheSize are
/// evicted from the least recently requested end.
class SoundManager::ClipManager {
 public:
  using RankedList = std::list<std::shared_ptr<Clip>>;

  ClipManager(std::string_view rootPath, int cacheSize, ClipLoader& loader, Platform::Log& log);
  ~ClipManager();
  ClipManager(const ClipManager&) = delete;
  ClipManager& operator=(const ClipManager&) = delete;

  /// The clip for that name, cached or newly requested; moves it to the head. The caller adds its reference.
  std::shared_ptr<Clip> Load(std::string_view name);
  /// The name is cached and still loading.
  bool IsLoading(std::string_view name) const;
  /// The cached clip's length in seconds, or 0.
  float GetClipLength(std::string_view name) const;
  /// Drops one reference; unloads the clip if it is then unreferenced and not loading.
  void TryUnload(std::string_view name);
  /// Unloads every unreferenced clip that is not loading, head to tail.
  void UnloadUnused();
  /// Completes loads, then evicts down to cacheSize.
  void ManualUpdate(float deltaTime);
  /// Disposes every clip; the cache is not used afterwards.
  void Dispose();

  /// Number of cached clips (0 once disposed).
  int Count() const { return disposed ? 0 : static_cast<int>(clips.size()); }
  const std::string& RootPath() const { return rootPath; }
  /// Most recently requested first.
  const RankedList& RankedClips() const { return rankedClips; }

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  Clip* Find(std::string_view name) const;
  void Unload(Clip& clip);

  std::unordered_map<std::string, Clip*, NameHash, std::equal_to<>> clips;
  RankedList rankedClips;
  int cacheSize;
  std::string rootPath;
  ClipLoader& loader;
  Platform::Log& log;
  bool disposed = false;
};

}  // namespace Moxel
