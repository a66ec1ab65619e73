#pragma once
#include <string>

#include "platform/core/Object.h"

namespace Platform {

class World;
class SceneObject;
class Transform;

/// A data asset: loaded once per resource path by the world's asset registry and shared by reference.
class Asset : public Object {
 public:
  /// Resource path it was loaded from ("Assets/Flow/Score"), or empty for a run-time asset.
  const std::string& Path() const { return path_; }
  World* GetWorld() const { return world_; }
  /// Runs once when the asset is first loaded, after its fields are set.
  virtual void OnEnable() {}
  /// Runs when the asset is unloaded or the world ends.
  virtual void OnDisable() {}
  /// Runs after a hot reload gave this same object the fields of its changed file.
  virtual void OnReloaded() {}

 private:
  friend class World;
  std::string path_;
  World* world_ = nullptr;
};

/// A file describing a tree of scene objects that can be copied under a parent.
class TemplateAsset : public Asset {
 public:
  /// Creates the tree under parent (null: at the root). With worldPositionStays the file's placement is
  /// taken as world placement, otherwise as placement relative to the parent. Components run their
  /// creation hooks during the call, in file order, parents before children. Returns null on a load error
  /// (logged, naming the file and the place in it).
  virtual SceneObject* Instantiate(Transform* parent, bool worldPositionStays = false) = 0;
};

}  // namespace Platform
