#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"

namespace Platform {

/// One vertex: position, normal, texture coordinate and a colour that multiplies the material's.
struct MeshVertex {
  Vector3 position;
  Vector3 normal{0, 1, 0};
  Vector2 uv;
  Color color;
};

/// A range of the index list drawn with one material slot.
struct Submesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

/// Triangle mesh with submeshes (one per material slot). Procedural primitives and imported models are
/// meshes; the GPU copy is made on first draw and refreshed when Version() changes.
class Mesh : public Asset {
 public:
  Mesh();
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  /// Empty means one submesh covering every index.
  std::vector<Submesh> submeshes;

  int SubmeshCount() const { return submeshes.empty() ? 1 : static_cast<int>(submeshes.size()); }
  Submesh GetSubmesh(int i) const;
  /// Local-space box around the vertices (valid after RecalculateBounds).
  const Bounds& LocalBounds() const { return bounds_; }
  void RecalculateBounds();
  /// Call after editing the arrays: bounds are recomputed and the GPU copy is refreshed.
  void MarkChanged();
  /// Unique per mesh object for the lifetime of the process (keys GPU caches).
  uint64_t Uid() const { return uid_; }
  uint32_t Version() const { return version_; }

  /// Appends other's triangles (transformed by m) as a new submesh, or into the last one when merge.
  void Append(const Mesh& other, const Matrix4x4& m, bool newSubmesh);

 private:
  Bounds bounds_;
  uint64_t uid_;
  uint32_t version_ = 1;
};

}  // namespace Platform
