/*
 * Holds the scene objects, assets, systems and services, and drives them through one frame at a
 * time. A component that begins running waits in pendingStart_, gets Start or OnRestore from
 * RunStarts, and then enters the hook lists that Dispatch walks. Destroy queues its target for
 * FlushDestroyQueue near the end of the frame; DestroyImmediate runs the hooks at once, but the
 * memory goes later, in FlushGraveyard, so pointers in running loops stay valid. The indices
 * worldIndex_, rootIndex_ and listIndex_ must match the vectors they point into.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <atomic>

#include "platform/core/TypeName.h"

namespace Platform {

namespace {
// One per thread: making a world current on one thread does not change what Current returns on
// another.
thread_local World* currentWorld = nullptr;

constexpr const char* HookName(FrameHook hook) {
  switch (hook) {
    case FrameHook::Update: return "Update";
    case FrameHook::FixedUpdate: return "FixedUpdate";
    case FrameHook::LateUpdate: return "LateUpdate";
  }
  return "?";
}

}  // namespace

// A second world on the same thread does not take over until its MakeCurrent is called.
World::World() {
  if (!currentWorld) currentWorld = this;
}

// Tears down in order of dependence: objects first, while assets and systems still exist for their
// hooks, then assets, systems from the last added to the first, and services.
World::~World() {
  tearingDown_ = true;
  MakeCurrent();
  {
    BusyScope busy(*this);
    // A copy, because DestroyImmediate removes entries from roots_ as it goes.
    std::vector<SceneObject*> roots = roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyImmediate(*it);
  }
  FlushGraveyard();
  // All assets are disabled before the first is freed, so an OnDisable can still reach another
  // asset.
  for (auto& [path, asset] : assets_) asset->OnDisable();
  for (auto& asset : runtimeAssets_) asset->OnDisable();
  assets_.clear();
  runtimeAssets_.clear();
  while (!systems_.empty()) systems_.pop_back();
  services_.clear();
  if (currentWorld == this) currentWorld = nullptr;
}

World* World::Current() { return currentWorld; }

// The counter is shared by all worlds and is atomic, so an id is unique in the process whichever
// thread asks.
size_t World::NextServiceId() {
  static std::atomic<size_t> next{0};
  return next++;
}
void World::MakeCurrent() { currentWorld = this; }

void World::ReportHookFailure(Component& c, const char* hook, const char* what) {
  log_.Error(std::string(hook) + " failed in " + c.Label() + ": " + what);
}

SceneObject* World::CreateObject(std::string name, Transform* parent) {
  std::unique_ptr<SceneObject> obj(new SceneObject(*this, std::move(name)));
  SceneObject* raw = obj.get();
  handles_.Register(*raw);
  handles_.Register(raw->transform_);
  raw->worldIndex_ = static_cast<int32_t>(objects_.size());
  objects_.push_back(std::move(obj));
  // Each object begins as a root, even one with a parent; SetParent then moves it as it would any
  // other, keeping its local placement.
  AddRoot(*raw);
  if (parent) raw->transform_.SetParent(parent, false);
  return raw;
}

// rootIndex_ is the object's place in roots_, or -1 when it is not there, which makes a repeated
// add or remove harmless.
void World::AddRoot(SceneObject& obj) {
  if (obj.rootIndex_ >= 0) return;
  obj.rootIndex_ = static_cast<int32_t>(roots_.size());
  roots_.push_back(&obj);
}

void World::RemoveRoot(SceneObject& obj) {
  if (obj.rootIndex_ < 0) return;
  // Ordered erase keeps the scene order stable; roots are few compared with objects.
  roots_.erase(roots_.begin() + obj.rootIndex_);
  // Everything behind the gap moves down one: removing B from A, B, C, D changes C from 2 to 1 and
  // D from 3 to 2.
  for (size_t i = static_cast<size_t>(obj.rootIndex_); i < roots_.size(); ++i)
    roots_[i]->rootIndex_ = static_cast<int32_t>(i);
  obj.rootIndex_ = -1;
}

void World::AwakeTree(SceneObject& root) {
  BusyScope busy(*this);
  root.deferAwake_ = false;
  if (root.activeInHierarchy_) {
    // Indexed, with the size read each turn, so components added by an activation are reached as
    // well.
    for (size_t i = 0; i < root.components_.size(); ++i) root.ActivateComponent(*root.components_[i]);
  }
  // Children are visited even below an inactive object, to clear their deferAwake_; the copy keeps
  // the loop valid if a hook re-parents one.
  std::vector<Transform*> children = root.transform_.Children();
  for (Transform* child : children) AwakeTree(child->GetSceneObject());
}

// A component that has already started, such as one enabled again, goes straight to the hook
// lists. startQueued_ keeps a component switched off and on while waiting from being queued twice.
void World::OnComponentRunning(Component& c) {
  if (!c.started_) {
    if (!c.startQueued_) {
      c.startQueued_ = true;
      pendingStart_.emplace_back(&c);
    }
    return;
  }
  AddToHookLists(c);
}

void World::OnComponentStopped(Component& c) { RemoveFromHookLists(c); }

void World::AddToHookLists(Component& c) {
  for (size_t h = 0; h < kFrameHookCount; ++h) {
    if (!(c.hooks_ & HookBit(static_cast<FrameHook>(h))) || c.listIndex_[h] >= 0) continue;
    std::vector<Component*>& list = hookLists_[h].components;
    c.listIndex_[h] = static_cast<int32_t>(list.size());
    list.push_back(&c);
  }
}

// Leaves a null instead of erasing, so a Dispatch in progress and the other components' listIndex_
// values stay correct. CompactHookLists closes the holes later.
void World::RemoveFromHookLists(Component& c) {
  for (size_t h = 0; h < kFrameHookCount; ++h) {
    const int32_t idx = c.listIndex_[h];
    if (idx < 0) continue;
    hookLists_[h].components[static_cast<size_t>(idx)] = nullptr;
    c.listIndex_[h] = -1;
    ++hookLists_[h].holes;
  }
}

// Keeps the order of the survivors: A, null, C becomes A, C, with C's index going from 2 to 1. It
// moves entries, so it must not run during a Dispatch.
void World::CompactHookLists() {
  for (size_t h = 0; h < kFrameHookCount; ++h) {
    HookList& l = hookLists_[h];
    if (l.holes == 0) continue;
    size_t out = 0;
    for (size_t i = 0; i < l.components.size(); ++i)
      if (Component* c = l.components[i]) {
        c->listIndex_[h] = static_cast<int32_t>(out);
        l.components[out++] = c;
      }
    l.components.resize(out);
    l.holes = 0;
  }
}

void World::RunStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Ref<Component>> batch;
  // Components queued by a Start land in the emptied pendingStart_ and wait for the next call.
  batch.swap(pendingStart_);
  for (const Ref<Component>& ref : batch) {
    Component* c = ref.Get();  // null once destroyed while waiting
    if (!c) continue;
    // Cleared before the checks below, so a component that was stopped while waiting can be queued
    // again when it next runs.
    c->startQueued_ = false;
    if (!c->running_ || c->started_ || c->destroyed_) continue;
    // Set before the hook: a component that disables and enables itself in Start then goes to the
    // hook lists rather than back into the queue.
    c->started_ = true;
    if (c->startedInSave_) {
      c->startedInSave_ = false;
      Guarded(*c, "OnRestore", [&] { c->OnRestore(); });
    } else {
      Guarded(*c, "Start", [&] { c->Start(); });
    }
    // Checked again because the hook may have disabled or destroyed the component.
    if (c->running_ && !c->destroyed_) AddToHookLists(*c);
  }
  // Keep the allocation for next time when nothing new was queued meanwhile.
  if (pendingStart_.empty()) {
    batch.clear();
    pendingStart_.swap(batch);
  }
}

template <FrameHook hook>
void World::Dispatch() {
  const std::vector<Component*>& l = hookLists_[static_cast<size_t>(hook)].components;
  // The count is fixed here, so components added by a hook first run in the next dispatch. Access
  // is by index because such an add may reallocate the list.
  const size_t n = l.size();
  for (size_t i = 0; i < n; ++i) {
    // Components and their objects are scattered on the heap: fetch them ahead of their turn, the
    // component first and, once that has arrived, its object's hot lines (flags and transform).
    if (i + 16 < n)
      if (const Component* ahead = l[i + 16]) __builtin_prefetch(ahead);
    if (i + 8 < n)
      if (const Component* ahead = l[i + 8]) {
        __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
        // Follows a pointer from the list, which relies on EndComponent nulling the entry before
        // the component's memory goes.
        const char* o = reinterpret_cast<const char*>(ahead->owner_);
        __builtin_prefetch(o);
        __builtin_prefetch(o + 64);
      }
    Component* c = l[i];
    if (!c) continue;
    // A hook that throws is logged and the loop goes on with the next component.
    try {
      if constexpr (hook == FrameHook::Update) c->Update();
      else if constexpr (hook == FrameHook::FixedUpdate) c->FixedUpdate();
      else c->LateUpdate();
    } catch (const std::exception& e) {
      ReportHookFailure(*c, HookName(hook), e.what());
    }
  }
}

void World::RunSystems(FramePhase phase, float dt) {
  // Indexed so that a RunPhase may add a system; the new one then runs in this same phase.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->RunPhase(phase, dt);
}

void World::Frame(float rawSeconds) {
  MakeCurrent();
  BusyScope busy(*this);
  const int steps = time_.BeginFrame(rawSeconds);
  input_.BeginFrame(time_.FrameCount());
  RunSystems(FramePhase::PlatformEvents, time_.DeltaTime());
  // Comes before the fixed steps, so a component is started before its first FixedUpdate or
  // Update. One that begins running during those hooks starts next frame.
  RunStarts();
  // steps may be 0, and then no fixed hook runs this frame.
  for (int s = 0; s < steps; ++s) {
    time_.BeginFixedStep();
    Dispatch<FrameHook::FixedUpdate>();
    RunSystems(FramePhase::FixedStep, time_.FixedDeltaTime());
    time_.EndFixedStep();
  }
  const float dt = time_.DeltaTime();
  Dispatch<FrameHook::Update>();
  RunSystems(FramePhase::Update, dt);
  RunSystems(FramePhase::Tasks, dt);
  RunSystems(FramePhase::Tweens, dt);
  RunSystems(FramePhase::Animation, dt);
  Dispatch<FrameHook::LateUpdate>();
  RunSystems(FramePhase::AfterLate, dt);
  RunSystems(FramePhase::Render, dt);
  RunSystems(FramePhase::EndOfFrame, dt);
  // After Render and EndOfFrame, so an object queued by Destroy during the frame still takes part
  // in the rest of it. Compaction follows to close the holes this leaves.
  FlushDestroyQueue();
  CompactHookLists();
}

void World::SetApplicationPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  BusyScope busy(*this);
  // Handles rather than pointers, since a pause hook may destroy components further on in the
  // list.
  std::vector<Ref<Component>> running;
  for (auto& o : objects_)
    for (auto& c : o->components_)
      if (c->running_) running.emplace_back(c.get());
  for (auto& r : running)
    if (Component* c = r.Get()) Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  for (auto& s : systems_) s->OnApplicationPause(paused);
}

// The first match in objects_ is not always the oldest, as ReleaseObject reorders that list.
// Objects queued by Destroy are still found until the flush.
SceneObject* World::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroying_ && o->tag_ == tag) return o.get();
  return nullptr;
}

// Appends to out without clearing it.
void World::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroying_ && o->tag_ == tag) out.push_back(o.get());
}

SceneObject* World::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroying_ && o->name_ == name) return o.get();
  return nullptr;
}

void World::Destroy(SceneObject* obj) {
  if (!obj || !obj->IsAlive() || obj->destroyQueued_) return;
  obj->destroyQueued_ = true;
  destroyObjects_.emplace_back(obj);
}

// The same component may be queued twice; by the second time its handle gives null, which
// DestroyImmediate ignores.
void World::Destroy(Component* c) {
  if (!c || !c->IsAlive() || c->destroyed_) return;
  destroyComponents_.emplace_back(c);
}

void World::FlushDestroyQueue() {
  // Destroy hooks may queue more; a bounded loop keeps a runaway chain from hanging the frame.
  for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
    std::vector<Ref<Component>> comps;
    comps.swap(destroyComponents_);
    for (auto& r : comps) DestroyImmediate(r.Get());
    std::vector<Ref<SceneObject>> objs;
    objs.swap(destroyObjects_);
    for (auto& r : objs) DestroyImmediate(r.Get());
  }
}

void World::DestroyImmediate(Component* c) {
  if (!c || !c->IsAlive() || c->destroyed_) return;
  BusyScope busy(*this);
  c->owner_->DeactivateComponent(*c);
  EndComponent(*c);
  // The slot is erased when the dispatch ends, so loops over the component list stay valid.
  deadComponentOwners_.emplace_back(c->owner_);
}

void World::EndComponent(Component& c) {
  // Set before OnDestroy, so destroying the component again from its own hook does nothing. The
  // handle is dropped last and still resolves during the hook.
  c.destroyed_ = true;
  if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  OnComponentStopped(c);
  handles_.Unregister(c);
}

void World::DestroyImmediate(SceneObject* obj) {
  if (!obj || !obj->IsAlive() || obj->destroying_) return;
  BusyScope busy(*this);
  obj->destroyQueued_ = true;
  // Disable hooks for the whole subtree first, then destroyed hooks: each runs once.
  std::vector<SceneObject*> tree;
  tree.push_back(obj);
  // The list grows while it is walked, which collects the subtree level by level with parents
  // ahead of children.
  for (size_t i = 0; i < tree.size(); ++i)
    for (Transform* child : tree[i]->transform_.Children()) tree.push_back(&child->GetSceneObject());
  for (SceneObject* o : tree) {
    o->destroyQueued_ = true;
    for (size_t i = 0; i < o->components_.size(); ++i)
      if (o->components_[i]) o->DeactivateComponent(*o->components_[i]);
  }
  // The whole tree is marked before the first OnDestroy, so lookups made there skip it and a
  // nested destroy returns at once.
  for (SceneObject* o : tree) {
    o->destroying_ = true;
    o->activeInHierarchy_ = false;
  }
  // Index loops: a destroyed hook may add a component to an object of the tree, which then ends too.
  for (SceneObject* o : tree) {
    for (size_t i = 0; i < o->components_.size(); ++i)
      if (Component* c = o->components_[i].get(); c && !c->destroyed_) EndComponent(*c);
    o->disposables_.Dispose();
  }
  // Only the top object is unlinked from outside; links within the tree end with it.
  Transform* parent = obj->transform_.GetParent();
  if (parent) {
    parent->DetachChild(&obj->transform_);
    obj->transform_.parent_ = nullptr;
  } else {
    RemoveRoot(*obj);
  }
  for (SceneObject* o : tree) ReleaseObject(*o);
}

void World::ReleaseObject(SceneObject& o) {
  handles_.Unregister(o.transform_);
  handles_.Unregister(o);
  RemoveRoot(o);
  const int32_t idx = o.worldIndex_;
  if (idx < 0) return;
  std::unique_ptr<SceneObject> owned = std::move(objects_[static_cast<size_t>(idx)]);
  // The last object fills the gap, avoiding a shift: releasing index 1 of 5 moves the object at 4
  // to 1.
  if (static_cast<size_t>(idx) != objects_.size() - 1) {
    objects_[static_cast<size_t>(idx)] = std::move(objects_.back());
    objects_[static_cast<size_t>(idx)]->worldIndex_ = idx;
  }
  objects_.pop_back();
  o.worldIndex_ = -1;
  graveyardObjects_.push_back(std::move(owned));
}

// Works on swapped-out lists, so anything a destructor adds waits for a later flush. An owner that
// was itself released gives a null handle, and its components go with it.
void World::FlushGraveyard() {
  if (graveyardObjects_.empty() && deadComponentOwners_.empty()) return;
  std::vector<std::unique_ptr<SceneObject>> objs;
  objs.swap(graveyardObjects_);
  std::vector<Ref<SceneObject>> owners;
  owners.swap(deadComponentOwners_);
  ++busy_;  // destructors must not re-enter this flush
  for (auto& r : owners)
    if (SceneObject* o = r.Get())
      std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
  objs.clear();
  --busy_;
}

// Only the root's persistent_ flag counts: everything below a persistent root stays, whatever its
// own flag.
void World::UnloadScene() {
  BusyScope busy(*this);
  std::vector<SceneObject*> roots = roots_;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (!(*it)->persistent_) DestroyImmediate(*it);
}

Asset* World::FindAsset(std::string_view path) const {
  auto it = assets_.find(path);
  return it == assets_.end() ? nullptr : it->second.get();
}

Asset* World::AddAsset(std::string path, std::unique_ptr<Asset> asset) {
  Asset* raw = asset.get();
  raw->world_ = this;
  raw->path_ = path;
  handles_.Register(*raw);
  // An asset without a path goes to runtimeAssets_, where FindAsset does not see it.
  if (path.empty()) runtimeAssets_.push_back(std::move(asset));
  else assets_[std::move(path)] = std::move(asset);
  raw->OnEnable();
  return raw;
}

bool World::UnloadAsset(Asset* asset) {
  if (!asset) return false;
  auto it = assets_.find(asset->Path());
  // The pointer is compared too, since the path may belong to another asset. On success the asset
  // is freed at once and pointers to it become invalid.
  if (it != assets_.end() && it->second.get() == asset) {
    asset->OnDisable();
    assets_.erase(it);
    return true;
  }
  for (auto rit = runtimeAssets_.begin(); rit != runtimeAssets_.end(); ++rit)
    if (rit->get() == asset) {
      asset->OnDisable();
      runtimeAssets_.erase(rit);
      return true;
    }
  return false;
}

}  // namespace Platform
