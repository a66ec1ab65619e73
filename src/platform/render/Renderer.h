#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"

namespace Platform {

template <class T>
class TypeBuilder;
class RenderSystem;

/// One mesh part a renderer asks to draw this frame: which submesh, which material slot, where.
struct DrawItem {
  const Mesh* mesh = nullptr;
  int submesh = 0;
  int slot = 0;
  Matrix4x4 model;
  /// Off for small parts whose shadow would not show (the renderer's castShadows must be on as well).
  bool castShadows = true;
};

/// Base of everything drawn in 3D: material slots with per-slot property blocks, world bounds and a
/// shadow switch. While enabled and active it is listed in the world's RenderSystem.
class Renderer : public Component {
 public:
  /// Leaves the render system's list if still in it (a tool may list a renderer that never ran).
  ~Renderer() override;
  /// Material slots; serialized as [{"asset": "Materials/Red"}, ...].
  std::vector<Ref<Material>> materials;
  /// Whether it draws into the sun's shadow map (default on).
  bool castShadows = true;

  int GetMaterialCount() const { return static_cast<int>(materials.size()); }
  /// The material of a slot, or null for a missing slot or asset.
  Material* GetSharedMaterial(int slot = 0) const;
  void SetSharedMaterial(int slot, Material* material);
  /// Copies the slot's block into block (cleared first; empty when the slot has none).
  void GetPropertyBlock(MaterialPropertyBlock& block, int slot) const;
  /// Stores a copy of block for the slot; an empty block removes the overrides.
  void SetPropertyBlock(const MaterialPropertyBlock& block, int slot);
  bool HasPropertyBlock(int slot) const;
  /// Makes room for entries values in every slot's block, so later SetPropertyBlock calls that fit
  /// do not allocate (for code that feeds blocks every frame).
  void ReservePropertyBlocks(size_t entries);
  /// The block of a slot as stored (null when none), for the render system.
  const MaterialPropertyBlock* PropertyBlock(int slot) const;
  void SetShadowCasting(bool on) { castShadows = on; }
  bool IsShadowCasting() const { return castShadows; }

  /// World-space axis-aligned box around what is drawn.
  Bounds GetBounds() const;
  /// Appends this frame's draw items.
  virtual void CollectDrawItems(std::vector<DrawItem>& out) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<Renderer>& t);

 protected:
  /// Box in the object's local space; false when there is nothing to draw.
  virtual bool LocalBounds(Bounds& out) const = 0;
  /// Changes whenever LocalBounds would; the world box is cached on it and the transform's version.
  virtual uint64_t ContentVersion() const = 0;

 private:
  friend class RenderSystem;
  std::vector<MaterialPropertyBlock> blocks_;
  std::vector<uint8_t> hasBlock_;
  mutable Bounds worldBounds_;
  mutable uint64_t boundsKey_ = 0;
  mutable uint32_t boundsTransform_ = 0;
  int32_t systemIndex_ = -1;
  RenderSystem* system_ = nullptr;
  float cutAway_ = 0.0f;          // how far it is cut away round the see-through point, fading to where it should be
  uint32_t silhouetteStamp_ = 0;  // the render system's silhouetteStamp_ when inSilhouette_ was found
  bool inSilhouette_ = false;
};

/// Draws a mesh; submesh i uses material slot i (the last slot when there are fewer slots).
/// JSON: {"type": "Platform::MeshRenderer", "materials": [...], "castShadows": true,
///        "mesh": {"asset": "Primitives/Box"}} (or {"asset": "Models/Tree"} for a glTF model).
class MeshRenderer : public Renderer {
 public:
  Ref<Mesh> mesh;
  void CollectDrawItems(std::vector<DrawItem>& out) const override;
  static void Describe(TypeBuilder<MeshRenderer>& t);

 protected:
  bool LocalBounds(Bounds& out) const override;
  uint64_t ContentVersion() const override;
};

}  // namespace Platform
