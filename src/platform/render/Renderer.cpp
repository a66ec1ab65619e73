/*
 * Holds what renderers share (material slots, per-slot property blocks, cached world bounds and
 * registration) and the mesh renderer built on it. Enabling registers with the world's
 * RenderSystem, which then asks for bounds to cull and for draw items to batch. Subclasses supply
 * local bounds, a content version and the items.
 */
#include "platform/render/Renderer.h"

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

void Renderer::Describe(TypeBuilder<Renderer>& t) {
  t.Field("materials", &Renderer::materials).Field("castShadows", &Renderer::castShadows);
}

Material* Renderer::GetSharedMaterial(int slot) const {
  if (slot < 0 || slot >= GetMaterialCount()) return nullptr;
  return materials[static_cast<size_t>(slot)].Get();
}

void Renderer::SetSharedMaterial(int slot, Material* material) {
  if (slot < 0) return;
  // Slots skipped by growing stay empty: setting slot 2 with one material leaves slot 1 without
  // any.
  if (slot >= GetMaterialCount()) materials.resize(static_cast<size_t>(slot) + 1);
  materials[static_cast<size_t>(slot)] = material;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block, int slot) const {
  if (const MaterialPropertyBlock* b = PropertyBlock(slot)) {
    block.CopyFrom(*b);
  } else {
    block.Clear();
  }
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int slot) {
  if (slot < 0) return;
  const auto i = static_cast<size_t>(slot);
  if (i >= blocks_.size()) {
    // Clearing a slot that never had a block needs no storage.
    if (block.IsEmpty()) return;
    blocks_.resize(i + 1);
    hasBlock_.resize(i + 1, 0);
  }
  blocks_[i].CopyFrom(block);
  // An emptied block stays allocated and is only flagged off. Both lists must keep the same size,
  // as PropertyBlock checks just this one.
  hasBlock_[i] = block.IsEmpty() ? 0 : 1;
}

void Renderer::ReservePropertyBlocks(size_t entries) {
  const auto slots = static_cast<size_t>(GetMaterialCount());
  if (blocks_.size() < slots) {
    blocks_.resize(slots);
    hasBlock_.resize(slots, 0);
  }
  for (auto& b : blocks_) b.Reserve(entries);
}

bool Renderer::HasPropertyBlock(int slot) const { return PropertyBlock(slot) != nullptr; }

const MaterialPropertyBlock* Renderer::PropertyBlock(int slot) const {
  const auto i = static_cast<size_t>(slot);
  return slot >= 0 && i < hasBlock_.size() && hasBlock_[i] ? &blocks_[i] : nullptr;
}

// Recomputed when the content version or the transform's version changes; a content version of 0
// turns caching off.
Bounds Renderer::GetBounds() const {
  const Transform& t = GetTransform();
  const uint64_t key = ContentVersion();
  const uint32_t tv = t.Version();
  if (key != boundsKey_ || tv != boundsTransform_ || key == 0) {
    Bounds local;
    if (LocalBounds(local)) {
      worldBounds_ = local.Transformed(t.LocalToWorldMatrix());
    } else {
      // Without local bounds, a zero-sized box at the object's position still lets it be culled.
      worldBounds_ = Bounds(t.Position(), Vector3{});
    }
    boundsKey_ = key;
    boundsTransform_ = tv;
  }
  return worldBounds_;
}

Renderer::~Renderer() {
  // Covers a renderer destroyed while registered; after OnDisable the pointer is null and nothing
  // happens.
  if (system_) system_->Remove(*this);
}

void Renderer::OnEnable() {
  if (auto* rs = GetWorld().Get<RenderSystem>()) rs->Add(*this);
}

void Renderer::OnDisable() {
  if (system_) system_->Remove(*this);
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) { t.Base<Renderer>().Field("mesh", &MeshRenderer::mesh); }

void MeshRenderer::CollectDrawItems(std::vector<DrawItem>& out) const {
  const Mesh* m = mesh.Get();
  if (!m || m->indices.empty()) return;
  const Matrix4x4& model = GetTransform().LocalToWorldMatrix();
  const int slots = GetMaterialCount();
  if (slots == 0) return;
  // Submeshes beyond the last material reuse it: three submeshes with two materials take slots 0,
  // 1 and 1.
  for (int i = 0, n = m->SubmeshCount(); i < n; ++i) out.push_back({m, i, i < slots ? i : slots - 1, model});
}

bool MeshRenderer::LocalBounds(Bounds& out) const {
  const Mesh* m = mesh.Get();
  if (!m) return false;
  out = m->LocalBounds();
  return true;
}

uint64_t MeshRenderer::ContentVersion() const {
  const Mesh* m = mesh.Get();
  // The mesh's id sits above the low 24 bits and its version is mixed in below, so swapping or
  // editing the mesh changes the key. No mesh gives 1 rather than 0, so its bounds are cached too.
  return m ? (m->Uid() << 24) ^ m->Version() : 1;
}

}  // namespace Platform
