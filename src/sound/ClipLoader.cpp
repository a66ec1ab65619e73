/*
 * Adapts the world's Resources system to the ClipLoader interface. A load wraps the engine's
 * shared request in an object that forwards every poll to it, and Resources is looked up afresh
 * for each load and unload, so no pointer to it is kept between calls.
 */
#include "sound/ClipLoader.h"

#include "platform/resources/Resources.h"

namespace Moxel {

namespace {

class ResourcesRequest final : public ClipLoader::Request {
 public:
  explicit ResourcesRequest(std::shared_ptr<Platform::ResourceRequest> r) : request(std::move(r)) {}
  bool IsDone() const override { return request->IsDone(); }
  Platform::Asset* GetAsset() const override { return request->GetAsset(); }
  std::string Error() const override { return request->Error(); }

 private:
  std::shared_ptr<Platform::ResourceRequest> request;
};

class ResourcesClipLoader final : public ClipLoader {
 public:
  explicit ResourcesClipLoader(Platform::World& w) : world(w) {}
  std::unique_ptr<Request> LoadAsync(std::string_view path) override {
    auto* resources = world.Get<Platform::Resources>();
    // Null means that no request was started; Clip::ManualUpdate tests for it before polling.
    if (!resources) return nullptr;
    return std::make_unique<ResourcesRequest>(resources->LoadAsync(path));
  }
  void Unload(Platform::Asset& asset) override {
    if (auto* resources = world.Get<Platform::Resources>()) resources->Unload(&asset);
  }

 private:
  Platform::World& world;
};

}  // namespace

std::unique_ptr<ClipLoader> CreateResourcesClipLoader(Platform::World& world) {
  return std::make_unique<ResourcesClipLoader>(world);
}

}  // namespace Moxel
