#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/System.h"
#include "platform/reactive/Subject.h"
#include "platform/resources/FileWatch.h"

namespace Platform {

class World;

/// Loads resources again while the game runs when their files change (development builds). At the end
/// of each frame the files the watch reports go to the handler of their kind (registered by the modules
/// that load them), which loads them in place: a file that fails keeps the last good version and is
/// reported once per change, naming the file and the place. Files reach the handlers through the
/// resources' gate (a path that resolves outside the folder is refused) and handlers read them with
/// ReadWholeFile, so a FIFO or a device moved in never blocks the frame. Idle until Watch is given a watch.
class HotReload : public System {
 public:
  /// path: the resource path without its suffix ("Levels/Level01"); file: the file on disk.
  using Handler = std::function<void(const std::string& path, const std::string& file)>;

  explicit HotReload(World& world) : world_(world) {}
  /// Handles changed files whose names end with suffix (".template.json", ".frag", ...).
  void AddHandler(std::string suffix, Handler handler);
  /// Starts watching with watch (null: stops).
  void Watch(std::unique_ptr<FileWatch> watch) { watch_ = std::move(watch); }
  bool IsWatching() const { return watch_ != nullptr; }
  /// Hands the changes seen so far to their handlers now (the end of every frame does it too).
  void Poll();
  /// Handlers call this after loading a resource again: subscribers of Reloaded() hear the path.
  void NotifyReloaded(const std::string& path) { reloaded_.OnNext(path); }
  /// The resource paths loaded again, as they are (assets keep their identity; templates, scenes and
  /// shaders are rebuilt from the new file).
  Disposable SubscribeReloaded(std::function<void(const std::string&)> onReloaded) {
    return reloaded_.Subscribe(std::move(onReloaded));
  }
  /// The scene shown now (set by the scene loader), so that its file changing reloads it.
  const std::string& CurrentScene() const { return scene_; }
  void SetCurrentScene(std::string name) { scene_ = std::move(name); }

  void RunPhase(FramePhase phase, float) override;

 private:
  World& world_;
  std::unique_ptr<FileWatch> watch_;
  std::vector<std::pair<std::string, Handler>> handlers_;
  std::vector<std::string> changed_;
  Subject<std::string> reloaded_;
  std::string scene_;
};

}  // namespace Platform
