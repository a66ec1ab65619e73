#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/World.h"

namespace Platform {

/// Result of decoding a file off the frame-loop thread; a loader's Finish turns it into an asset.
struct DecodedResource {
  virtual ~DecodedResource() = default;
};

/// How one kind of file becomes an asset. Decode may run on the worker thread and must not touch the
/// world; Finish runs on the frame-loop thread. Both report failure through error (empty on success); an
/// error that does not start with the file's display name gets it put in front.
struct ResourceLoader {
  std::string suffix;  // ".asset.json", ".wav", ...
  /// file: the real file to read; display: "resources/<path><suffix>", for messages.
  std::function<std::unique_ptr<DecodedResource>(const std::string& file, const std::string& display,
                                                 std::string& error)>
      decode;
  std::function<std::unique_ptr<Asset>(World& world, const std::string& path, const std::string& file,
                                       std::unique_ptr<DecodedResource> decoded, std::string& error)>
      finish;
};

/// An asynchronous load, polled on the frame loop: done flag, then the asset or nothing.
class ResourceRequest {
 public:
  bool IsDone() const { return done_; }
  /// The loaded asset once done (null on failure or when it was unloaded since).
  Asset* GetAsset() const { return asset_.Get(); }
  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }

 private:
  friend class Resources;
  std::string path_;
  std::string file_;
  std::string display_;
  const ResourceLoader* loader_ = nullptr;
  std::unique_ptr<DecodedResource> decoded_;
  std::string error_;
  Ref<Asset> asset_;
  uint64_t issuedFrame_ = 0;   // completes in a later frame than this, whatever the decode speed
  bool decodedReady_ = false;  // guarded by the queue mutex
  bool done_ = false;
};

/// Resource loading by path relative to resources/: typed, folder and asynchronous loads, unloading.
/// Paths use '/', carry no extension, and may not be absolute, contain "..", a backslash or a NUL, or
/// resolve outside the resources folder.
class Resources : public System {
 public:
  explicit Resources(World& world);
  ~Resources() override;

  /// Checks a resource path; on refusal returns false with the reason.
  static bool ValidatePath(std::string_view path, std::string& error);
  void AddLoader(ResourceLoader loader);
  /// The file a path names (first registered suffix that exists), or empty; sets error on refusal.
  std::string FindFile(std::string_view path, std::string& error) const;
  /// The real file of "<path><suffix>" under the resources folder, links followed: empty with the reason
  /// when the path is refused, the file is missing, or it lies outside the folder. Every file a game
  /// reads from resources/ goes through here (assets, scenes, shaders, textures).
  std::string ResolveFile(std::string_view path, std::string_view suffix, std::string& error) const;
  /// "resources/<path><suffix>" for messages.
  static std::string DisplayName(std::string_view path, std::string_view suffix);
  /// Puts "<display>: " in front of an error that does not already start with it.
  static void NameFile(std::string& error, const std::string& display);

  /// Loads (or returns the already loaded) asset at path; null with a logged error when it is missing,
  /// refused or broken. Errors are logged once per path until it loads.
  Asset* LoadAsset(std::string_view path);
  /// Loads without logging; error receives the reason.
  Asset* TryLoadAsset(std::string_view path, std::string& error);
  /// Typed load; an asset of another type gives null and one logged error.
  template <class T>
  T* Load(std::string_view path) {
    Asset* a = LoadAsset(path);
    T* t = dynamic_cast<T*>(a);
    if (a && !t) ReportWrongType(path, typeid(T));
    return t;
  }
  /// Every asset of type T directly in folder, sorted by path.
  template <class T>
  std::vector<T*> LoadAll(std::string_view folder) {
    std::vector<T*> out;
    for (Asset* a : LoadAllAssets(folder))
      if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
    return out;
  }
  std::vector<Asset*> LoadAllAssets(std::string_view folder);
  /// Starts an asynchronous load; the file is decoded on the worker thread and the request completes
  /// in the next frame (which waits for the decode if need be), whatever the decode speed, so plays
  /// repeat frame for frame. Already loaded assets complete at once.
  std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path);
  /// Removes one asset; refs to it turn null.
  bool Unload(Asset* asset);
  /// Blocks until every pending asynchronous request is decoded and completed (tools and tests).
  void FinishPending();
  /// Blocks until every pending asynchronous request is decoded, and leaves them to complete as usual,
  /// in the task phase of a frame after the one that issued them (tests that wait for the worker).
  void WaitUntilDecoded();
  /// Asynchronous loads decode on a worker thread (the default where there are threads) or, when off,
  /// on the frame loop as the frame that completes them begins its task phase (the browser build).
  /// Only before the first asynchronous load.
  void SetWorkerThread(bool on);

  void RunPhase(FramePhase phase, float dt) override;

 private:
  enum class Found { Yes, Missing, Outside };
  /// Where a file under the root really is; Outside when a link takes it out of the root.
  Found Locate(const std::string& relative, std::string& real) const;
  /// The real path of a folder, resolved through links once per folder.
  std::string RealFolder(const std::string& folder) const;
  const ResourceLoader* LoaderFor(const std::string& file) const;
  void ReportWrongType(std::string_view path, const std::type_info& wanted);
  void CompleteReady(bool all);
  void WorkerLoop();
  /// Decodes on the calling thread, when there is no worker.
  void DecodeHere(ResourceRequest& req);

  World& world_;
  std::vector<std::unique_ptr<ResourceLoader>> loaders_;
  std::vector<std::string> loggedFailures_;
  std::vector<std::string> loading_;  // paths being loaded synchronously, to catch cycles
  std::vector<std::shared_ptr<ResourceRequest>> inFlight_;
  std::vector<std::shared_ptr<ResourceRequest>> readyScratch_;  // kept so frames with loads pending allocate nothing
  std::mutex mutex_;
  std::condition_variable wake_, decodedSignal_;
  std::deque<std::shared_ptr<ResourceRequest>> queue_;
  std::thread worker_;
  bool stopping_ = false;
  bool useWorker_;
  mutable std::mutex foldersMutex_;
  mutable std::unordered_map<std::string, std::string> realFolders_;
};

}  // namespace Platform
