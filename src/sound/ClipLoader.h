#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/System.h"

namespace Platform {
class Asset;
class World;
}  // namespace Platform

namespace Moxel {

/// How the clip cache reaches the engine's resource loader: start a load, poll it, unload one asset.
/// A world service; without one the sound manager uses the world's Resources.
class ClipLoader : public Platform::System {
 public:
  /// One asynchronous load, polled on the frame loop.
  class Request {
   public:
    virtual ~Request() = default;
    virtual bool IsDone() const = 0;
    /// The loaded asset once done; null when the load failed.
    virtual Platform::Asset* GetAsset() const = 0;
    /// Why the load failed (file and place), or empty.
    virtual std::string Error() const = 0;
  };

  /// Starts an untyped load of a resource path.
  virtual std::unique_ptr<Request> LoadAsync(std::string_view path) = 0;
  /// Returns one loaded asset to the engine.
  virtual void Unload(Platform::Asset& asset) = 0;
};

/// The engine's loader: Platform::Resources of the world.
std::unique_ptr<ClipLoader> CreateResourcesClipLoader(Platform::World& world);

}  // namespace Moxel
