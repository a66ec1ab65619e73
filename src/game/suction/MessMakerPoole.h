#pragma once
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/serialize/TypeRegistry.h"

/// The pool of every clutter copy, per kind. A copy is free while its object is inactive; copies are made
/// up front and never destroyed. Also limits how far the clutter layer is drawn by the main camera.
class MessMakerPoole : public Platform::Behaviour {
 public:
  /// The player's scene object; only a collider on this very object triggers the mess makers.
  Platform::Ref<Platform::SceneObject> Player;
  /// Cull distance of the clutter layer for the main camera (0: the far plane).
  int DrawDistance = 0;
  /// The clutter layer, one bit set.
  Platform::LayerMask MessMakerLayer;
  /// Copies made up front for each kind.
  int StartSize = 0;
  /// The clutter kinds; the index is the kind number.
  std::vector<Platform::Ref<Platform::TemplateAsset>> PooledObjects;
  /// Give every placed copy a random uniform scale in [MinimumScale, MaximumScale].
  bool RandomiseScale = false;
  float MinimumScale = 1.0f;
  float MaximumScale = 1.0f;
  /// Give every placed copy a random angle about that axis.
  bool RandomiseXRotation = false;
  bool RandomiseYRotation = false;
  bool RandomiseZRotation = false;

  /// An active copy of kind objNumber placed at the world position pos: the first free one, else a new one.
  /// Null (with an error line) for a kind that does not exist.
  Platform::SceneObject* TakeFromPoole(int objNumber, const Platform::Vector3& pos);
  /// Number of clutter kinds.
  int KindCount() const { return static_cast<int>(PooledObjects.size()); }
  /// Copies made so far of a kind (tests and tools).
  int CopyCount(int kind) const;
  /// Index of the clutter layer.
  int ClutterLayer() const { return clutterLayer; }

  void Start() override;
  /// The copies came through the save with the objects: they go back into their pools.
  void OnRestore() override;

  static void Describe(Platform::TypeBuilder<MessMakerPoole>& t) {
    t.Field("Player", &MessMakerPoole::Player)
        .Field("DrawDistance", &MessMakerPoole::DrawDistance)
        .AtLeast(0)
        .Field("MessMakerLayer", &MessMakerPoole::MessMakerLayer)
        .Field("StartSize", &MessMakerPoole::StartSize)
        .AtLeast(0)
        .Field("PooledObjects", &MessMakerPoole::PooledObjects)
        .Field("RandomiseScale", &MessMakerPoole::RandomiseScale)
        .Field("MinimumScale", &MessMakerPoole::MinimumScale)
        .AtLeast(0)
        .Field("MaximumScale", &MessMakerPoole::MaximumScale)
        .AtLeast(0)
        .Field("RandomiseXRotation", &MessMakerPoole::RandomiseXRotation)
        .Field("RandomiseYRotation", &MessMakerPoole::RandomiseYRotation)
        .Field("RandomiseZRotation", &MessMakerPoole::RandomiseZRotation)
        // The copies themselves are in the hash.
        .State("copyKinds", &MessMakerPoole::CopyKinds, &MessMakerPoole::RestoreCopyKinds)
        .LookOnly();
  }

 private:
  /// The work before the first frame; also run on first use if a mess maker fires before Start.
  void Prepare();
  Platform::SceneObject* MakeCopy(int kind);
  void ResolveLayer();
  void LimitDrawDistance();
  /// The kind of each child that is a copy, in child order (-1 for another child).
  std::vector<int> CopyKinds() const;
  void RestoreCopyKinds(const std::vector<int>& kinds) { restoredKinds = kinds; }

  int clutterLayer = 0;
  std::vector<std::vector<Platform::Ref<Platform::SceneObject>>> pools;
  bool prepared = false;
  std::vector<int> restoredKinds;
};
