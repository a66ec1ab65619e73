/*
 * Caches sound clips by name and decides when each goes back to the loader. Load wraps an
 * asynchronous request in a Clip, and ManualUpdate first polls the requests, then evicts. The list
 * owns the clips and keeps them in order of request, while the map holds raw pointers to the same
 * objects, so both must change together. Callers keep the reference counts, and eviction passes
 * over clips that are still referenced or loading.
 */
#include "sound/ClipManager.h"

#include "platform/core/TypeName.h"
#include "platform/log/Log.h"

namespace Moxel {

namespace {

// The type's name without its namespace, as the failure text wants it.
std::string ShortTypeName(const std::type_info& type) {
  const std::string name = Platform::TypeNameOf(type);
  // Cuts after the last separator: A::B::C gives C.
  const size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace

SoundManager::Clip::Clip(std::unique_ptr<ClipLoader::Request> request, std::string clipName, ClipLoader& clipLoader,
                         Platform::Log& clipLog)
    : loadRequest(std::move(request)), name(std::move(clipName)), loader(&clipLoader), log(&clipLog) {}

SoundManager::Clip::~Clip() = default;

float SoundManager::Clip::Length() const {
  const Platform::AudioClip* clip = audioClip.Get();
  return clip ? clip->Length() : 0.0f;
}

void SoundManager::Clip::ManualUpdate(float) {
  // Loaded and failed are both final, so a settled clip is not polled again.
  if (!Loading()) return;
  if (!loadRequest || !loadRequest->IsDone()) return;
  std::string error;
  std::string reason;
  Platform::Asset* asset = loadRequest->GetAsset();
  if (!asset) {
    error = "can't load asset name=" + name;
    reason = loadRequest->Error();
  } else if (auto* clip = dynamic_cast<Platform::AudioClip*>(asset)) {
    audioClip = clip;
    loaded = true;
    return;
  } else {
    // Dereferencing makes typeid report the object's dynamic type instead of Asset.
    error = "the asset is not AudioClip type=" + ShortTypeName(typeid(*asset));
  }
  exception.emplace(error);
  log->Error(error);
  // The clip's text stays as callers match it; the loader's reason (file and place) follows on its own line.
  if (!reason.empty()) log->Error(reason);
}

void SoundManager::Clip::Dispose() {
  // Only a completed request's asset is ours to return; one still loading is left to the engine.
  if (loadRequest && loadRequest->IsDone())
    if (Platform::Asset* asset = loadRequest->GetAsset()) loader->Unload(*asset);
  // Dropping the request keeps a second Dispose from returning the same asset twice.
  loadRequest.reset();
  audioClip.Reset();
}

SoundManager::ClipManager::ClipManager(std::string_view root, int size, ClipLoader& clipLoader, Platform::Log& clipLog)
    : cacheSize(size), rootPath(root), loader(clipLoader), log(clipLog) {
  // A root of "sounds" becomes "sounds/", so the clip "click" loads "sounds/click"; an empty root
  // leaves names as they are.
  if (!rootPath.empty()) rootPath += '/';
}

SoundManager::ClipManager::~ClipManager() {
  if (!disposed) Dispose();
}

SoundManager::Clip* SoundManager::ClipManager::Find(std::string_view name) const {
  if (disposed) return nullptr;
  auto it = clips.find(name);
  return it == clips.end() ? nullptr : it->second;
}

std::shared_ptr<SoundManager::Clip> SoundManager::ClipManager::Load(std::string_view name) {
  if (disposed) return nullptr;
  if (Clip* cached = Find(name)) {
    // Splicing relinks the node without invalidating iterators, so listNode stays correct after
    // the move.
    rankedClips.splice(rankedClips.begin(), rankedClips, cached->listNode);
    return *cached->listNode;
  }
  std::string path;
  path.reserve(rootPath.size() + name.size());
  path.append(rootPath).append(name);
  auto clip = std::make_shared<Clip>(loader.LoadAsync(path), std::string(name), loader, log);
  rankedClips.push_front(clip);
  clip->listNode = rankedClips.begin();
  clips.emplace(clip->name, clip.get());
  return clip;
}

bool SoundManager::ClipManager::IsLoading(std::string_view name) const {
  const Clip* clip = Find(name);
  return clip && clip->Loading();
}

float SoundManager::ClipManager::GetClipLength(std::string_view name) const {
  const Clip* clip = Find(name);
  return clip ? clip->Length() : 0.0f;
}

void SoundManager::ClipManager::TryUnload(std::string_view name) {
  Clip* clip = Find(name);
  if (!clip) return;
  clip->Release();
  if (clip->referenceCount <= 0 && !clip->Loading()) Unload(*clip);
}

void SoundManager::ClipManager::UnloadUnused() {
  if (disposed) return;
  for (auto it = rankedClips.begin(); it != rankedClips.end();) {
    // The iterator steps on before the clip is examined, because Unload erases its node.
    Clip& clip = **it++;
    if (clip.referenceCount <= 0 && !clip.Loading()) Unload(clip);
  }
}

void SoundManager::ClipManager::ManualUpdate(float deltaTime) {
  if (disposed) return;
  for (auto& clip : rankedClips) clip->ManualUpdate(deltaTime);
  if (rankedClips.empty()) return;
  auto node = std::prev(rankedClips.end());
  // Walks from the tail towards the head. With cacheSize 2 and three clips, a referenced tail is
  // passed over and the next free one goes. If too few can go, the walk ends at the head and the
  // cache stays over its limit.
  while (static_cast<int>(rankedClips.size()) > cacheSize) {
    const bool atHead = node == rankedClips.begin();
    // Taken before Unload can erase the node; the head has no predecessor to step to.
    auto before = atHead ? rankedClips.end() : std::prev(node);
    Clip& clip = **node;
    if (clip.referenceCount <= 0 && !clip.Loading()) Unload(clip);
    if (atHead) break;
    node = before;
  }
}

void SoundManager::ClipManager::Unload(Clip& clip) {
  // Keep the clip alive through its own removal: the list may hold its last owner.
  std::shared_ptr<Clip> keep = *clip.listNode;
  clips.erase(clip.name);
  rankedClips.erase(clip.listNode);
  clip.Dispose();
}

void SoundManager::ClipManager::Dispose() {
  if (disposed) return;
  // Reference counts are ignored here; a channel still holding a clip keeps the object, whose
  // GetAudioClip is then null.
  for (auto& clip : rankedClips) clip->Dispose();
  clips.clear();
  rankedClips.clear();
  disposed = true;
}

}  // namespace Moxel
