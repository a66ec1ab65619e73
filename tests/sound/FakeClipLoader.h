#pragma once
// A clip loader whose requests complete when the test says so, with clips of chosen lengths.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/World.h"
#include "sound/ClipLoader.h"

namespace TestSupport {

/// An asset that is not a sound, for the wrong-type failure.
class NotAClip : public Platform::Asset {};

class FakeClipLoader : public Moxel::ClipLoader {
 public:
  explicit FakeClipLoader(Platform::World& world) : world_(world) {}

  /// Loads of path complete at once with a clip of that many seconds (as for an asset already loaded).
  void Ready(const std::string& path, float seconds) { ready_[path] = seconds; }
  /// Completes the pending load of path with a clip of that many seconds.
  void Complete(const std::string& path, float seconds) { Finish(path, MakeClip(path, seconds)); }
  /// Completes the pending load of path with nothing (a missing or broken file).
  void Fail(const std::string& path, std::string error = {}) {
    if (auto s = Pending(path)) {
      s->done = true;
      s->error = std::move(error);
    }
  }
  /// Completes the pending load of path with an asset of another kind.
  void CompleteWithOther(const std::string& path) { Finish(path, world_.AddAsset(path, std::make_unique<NotAClip>())); }
  int LoadCount(const std::string& path) const {
    auto it = loads_.find(path);
    return it == loads_.end() ? 0 : it->second;
  }
  /// Paths of assets handed back through Unload, in order.
  std::vector<std::string> unloaded;

  std::unique_ptr<Request> LoadAsync(std::string_view path) override {
    const std::string p(path);
    ++loads_[p];
    auto state = std::make_shared<State>();
    if (auto it = ready_.find(p); it != ready_.end()) {
      state->done = true;
      state->asset = MakeClip(p, it->second);
    }
    pending_[p] = state;
    return std::make_unique<FakeRequest>(state);
  }
  void Unload(Platform::Asset& asset) override {
    unloaded.push_back(asset.Path());
    world_.UnloadAsset(&asset);
  }

 private:
  struct State {
    bool done = false;
    Platform::Ref<Platform::Asset> asset;
    std::string error;
  };
  struct FakeRequest : Request {
    explicit FakeRequest(std::shared_ptr<State> s) : state(std::move(s)) {}
    bool IsDone() const override { return state->done; }
    Platform::Asset* GetAsset() const override { return state->asset.Get(); }
    std::string Error() const override { return state->error; }
    std::shared_ptr<State> state;
  };
  std::shared_ptr<State> Pending(const std::string& path) {
    auto it = pending_.find(path);
    return it == pending_.end() || it->second->done ? nullptr : it->second;
  }
  Platform::Asset* MakeClip(const std::string& path, float seconds) {
    if (Platform::Asset* existing = world_.FindAsset(path)) return existing;
    Platform::AudioData data;
    data.sampleRate = 1000;
    data.samples.assign(static_cast<size_t>(std::lround(seconds * 1000.0f)), 0);
    return world_.AddAsset(path, std::make_unique<Platform::AudioClip>(std::move(data)));
  }
  void Finish(const std::string& path, Platform::Asset* asset) {
    if (auto s = Pending(path)) {
      s->done = true;
      s->asset = asset;
    }
  }

  Platform::World& world_;
  std::map<std::string, float> ready_;
  std::map<std::string, int> loads_;
  std::map<std::string, std::shared_ptr<State>> pending_;
};

}  // namespace TestSupport
