#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/SceneObject.h"
#include "platform/core/System.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"

namespace Platform {

/// Everything of one running game: scene objects, persistent objects, assets and the subsystems.
/// Not movable; tests create a fresh World each.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  HandleTable& Handles() { return handles_; }
  Log& GetLog() { return log_; }
  Time& GetTime() { return time_; }
  Input& GetInput() { return input_; }
  /// The gameplay generator: everything that changes what the game does (spawn places, clutter,
  /// bundle picks) draws from it; its state is part of the state hash of replays.
  Random& GetRandom() { return random_; }
  /// The cosmetic generator: what only shows (particles, visual wobble) draws from it, so a change to an
  /// effect cannot change the play. Not part of the state hash.
  Random& GetCosmeticRandom() { return cosmeticRandom_; }
  /// Seeds both generators (the cosmetic one from a value derived from seed).
  void SeedRandom(uint32_t seed) {
    random_.Seed(seed);
    cosmeticRandom_.Seed(seed ^ 0x5bd1e995u);
  }

  /// Creates an active root object (or a child of parent, placed locally at the origin).
  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
  /// Deferred destruction at the end of this frame; the object stays present and active until then.
  /// Destroying twice is harmless.
  void Destroy(SceneObject* obj);
  void Destroy(Component* c);
  /// Destroys now: hooks run at once and refs turn null; memory goes when the running dispatch ends.
  void DestroyImmediate(SceneObject* obj);
  void DestroyImmediate(Component* c);
  /// Destroys every root object that is not persistent (what a scene load does first).
  void UnloadScene();

  /// Runs one frame of rawSeconds real time, in the order of docs/architecture.md (time, input, platform
  /// events, start, fixed steps, update, tasks, tweens, animation, late update, render, end of frame,
  /// destruction). Platform events are what services queued from other threads (ad SDK events).
  void Frame(float rawSeconds);
  uint64_t FrameNumber() const { return time_.FrameCount(); }
  /// Counts layer changes of all objects, so that a subsystem caching layers need not read every
  /// object each step to notice one.
  uint64_t LayerChanges() const { return layerChanges_; }
  void NoteLayerChange() { ++layerChanges_; }
  /// Counts re-parentings of all objects, so that a subsystem caching who lies under whom need not walk
  /// every parent chain each frame to notice one.
  uint64_t ParentChanges() const { return parentChanges_; }
  void NoteParentChange() { ++parentChanges_; }
  /// Delivers pause/resume to every running component and system.
  void SetApplicationPaused(bool paused);
  bool IsApplicationPaused() const { return paused_; }

  /// Loaders set deferAwake on the objects they build, fill fields, then call AwakeTree on the root:
  /// creation hooks run in tree order, parents before children, components in file order.
  void SetDeferAwake(SceneObject& obj, bool defer) { obj.deferAwake_ = defer; }
  void AwakeTree(SceneObject& root);

  const std::vector<SceneObject*>& Roots() const { return roots_; }
  size_t ObjectCount() const { return objects_.size(); }
  /// First active object with the tag, or null.
  SceneObject* FindWithTag(std::string_view tag) const;
  void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
  /// First active root or descendant named name, or null.
  SceneObject* Find(std::string_view name) const;
  template <class T>
  T* FindObjectOfType() const {
    for (auto& o : objects_)
      if (o->ActiveInHierarchy() && !o->destroying_)
        if (auto* c = o->GetComponent<T>()) return c;
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out) const {
    for (auto& o : objects_)
      if (o->ActiveInHierarchy() && !o->destroying_) o->GetComponents(out);
  }

  /// Adds a subsystem; it runs its phases in registration order. Returns it.
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    SetService(ServiceId<T>(), system.get());
    systems_.push_back(std::move(system));
    return ref;
  }
  /// The subsystem of type T, or null.
  template <class T>
  T* Get() const {
    const size_t id = ServiceId<T>();
    if (id >= services_.size() || !services_[id]) return nullptr;
    System* const found = services_[id];
    // An interface registered through Alias need not derive from System (e.g. OverlaySink).
    if constexpr (std::is_base_of_v<System, T>) return static_cast<T*>(found);
    else return dynamic_cast<T*>(found);
  }
  /// Registers an existing system under another type (an interface it implements).
  template <class Interface, class T>
  void Alias(T& system) {
    SetService(ServiceId<Interface>(), static_cast<System*>(&system));
  }

  /// Asset registry: one asset per resource path, shared by reference.
  Asset* FindAsset(std::string_view path) const;
  /// Takes ownership, registers under path (empty: a run-time asset) and runs its OnEnable hook.
  Asset* AddAsset(std::string path, std::unique_ptr<Asset> asset);
  /// Removes and frees an asset; refs to it turn null. Returns false if it is not in the registry.
  bool UnloadAsset(Asset* asset);
  size_t AssetCount() const { return assets_.size() + runtimeAssets_.size(); }
  /// Calls f(Asset&) for every asset: those with a path in path order, then run-time ones in creation order.
  template <class F>
  void ForEachAsset(F&& f) const {
    for (const auto& [path, asset] : assets_) f(*asset);
    for (const auto& asset : runtimeAssets_) f(*asset);
  }

  /// Where resource files live (absolute directory). Set by the app or the test.
  const std::string& ResourcesRoot() const { return resourcesRoot_; }
  void SetResourcesRoot(std::string dir) { resourcesRoot_ = std::move(dir); }
  /// True for authoring tools and `--editor` runs.
  bool IsEditor() const { return isEditor_; }
  void SetEditor(bool editor) { isEditor_ = editor; }
  /// True while a saved running scene is built again: what components make when they are created
  /// (spawned copies, drawn looks) is in the save already, so they make nothing.
  bool IsRestoring() const { return isRestoring_; }
  void SetRestoring(bool restoring) { isRestoring_ = restoring; }
  /// A component read from a save that had started: where Start would run it gets OnRestore instead.
  void MarkStartedInSave(Component& c) { c.startedInSave_ = !c.started_; }
  /// Incremented while hooks or dispatches run; structural frees wait until it returns to zero.
  bool IsBusy() const { return busy_ > 0; }

  /// The world current on the frame-loop thread (for the few static Instance members games use).
  static World* Current();
  void MakeCurrent();

 private:
  friend class SceneObject;
  friend class Component;
  struct BusyScope {
    explicit BusyScope(World& w) : world(w) { ++world.busy_; }
    ~BusyScope() {
      if (--world.busy_ == 0) world.FlushGraveyard();
    }
    World& world;
  };
  /// The running components whose type overrides one frame hook, in the order they started. A component
  /// that stops leaves a hole (null) so that a dispatch in progress keeps its places; holes are closed
  /// at the end of the frame.
  struct HookList {
    std::vector<Component*> components;
    size_t holes = 0;
  };

  template <class F>
  void Guarded(Component& c, const char* hook, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      ReportHookFailure(c, hook, e.what());
    }
  }
  void ReportHookFailure(Component& c, const char* hook, const char* what);
  void OnComponentRunning(Component& c);
  void OnComponentStopped(Component& c);
  /// Puts a started, running component into the lists of the hooks its type overrides.
  void AddToHookLists(Component& c);
  void RemoveFromHookLists(Component& c);
  void CompactHookLists();
  void RunStarts();
  template <FrameHook hook>
  void Dispatch();
  void RunSystems(FramePhase phase, float dt);
  /// The end of a component whose disable hook has run: destroyed hook, out of the hook lists and the handles.
  void EndComponent(Component& c);
  void ReleaseObject(SceneObject& obj);
  void FlushDestroyQueue();
  void FlushGraveyard();
  void AddRoot(SceneObject& obj);
  void RemoveRoot(SceneObject& obj);

  HandleTable handles_;  // first: outlives every object below
  Log log_;
  Time time_;
  Input input_;
  Random random_;
  Random cosmeticRandom_;
  std::vector<std::unique_ptr<System>> systems_;
  // Indexed by ServiceId: components look their systems up often (every collider and walker joining),
  // so a lookup is an index, not a hash of the type's name.
  std::vector<System*> services_;
  static size_t NextServiceId();
  template <class T>
  static size_t ServiceId() {
    static const size_t id = NextServiceId();
    return id;
  }
  void SetService(size_t id, System* system) {
    if (id >= services_.size()) services_.resize(id + 1, nullptr);
    services_[id] = system;
  }
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
  std::vector<std::unique_ptr<Asset>> runtimeAssets_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::array<HookList, kFrameHookCount> hookLists_;
  std::vector<Ref<Component>> pendingStart_;  // handles: a destroyed component drops out by itself
  std::vector<Ref<SceneObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<std::unique_ptr<SceneObject>> graveyardObjects_;
  std::vector<Ref<SceneObject>> deadComponentOwners_;
  std::string resourcesRoot_;
  int busy_ = 0;
  bool paused_ = false;
  uint64_t layerChanges_ = 0;
  uint64_t parentChanges_ = 0;
  bool isEditor_ = false;
  bool isRestoring_ = false;
  bool tearingDown_ = false;
};

}  // namespace Platform
