/*
 * Keeps a mesh's derived state, its bounds and version, in step with its public arrays, and joins
 * meshes together. Code that edits the arrays directly has to call MarkChanged afterwards; Append
 * does so itself.
 */
#include "platform/render/Mesh.h"

#include <atomic>

namespace Platform {

namespace {
std::atomic<uint64_t> nextMeshUid{1};
}

Mesh::Mesh() : uid_(nextMeshUid++) {}

// With no submeshes listed, any i gives the whole index list; otherwise an i out of range gives an
// empty range.
Submesh Mesh::GetSubmesh(int i) const {
  if (submeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
  if (i < 0 || i >= static_cast<int>(submeshes.size())) return {};
  return submeshes[static_cast<size_t>(i)];
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vector3 mn = vertices[0].position, mx = mn;
  for (const MeshVertex& v : vertices) {
    mn = Vector3::Min(mn, v.position);
    mx = Vector3::Max(mx, v.position);
  }
  bounds_ = Bounds::FromMinMax(mn, mx);
}

void Mesh::MarkChanged() {
  RecalculateBounds();
  ++version_;
}

// The other mesh must not be this one, because its vertices are read while this mesh's list grows.
void Mesh::Append(const Mesh& other, const Matrix4x4& m, bool newSubmesh) {
  const auto base = static_cast<uint32_t>(vertices.size());
  const Matrix4x4 normalMatrix = m.Inverse();
  for (MeshVertex v : other.vertices) {
    v.position = m.MultiplyPoint(v.position);
    // Inverse transpose keeps normals perpendicular under non-uniform scale.
    const Vector3 n = v.normal;
    v.normal = Vector3{normalMatrix.m[0][0] * n.x + normalMatrix.m[0][1] * n.y + normalMatrix.m[0][2] * n.z,
                       normalMatrix.m[1][0] * n.x + normalMatrix.m[1][1] * n.y + normalMatrix.m[1][2] * n.z,
                       normalMatrix.m[2][0] * n.x + normalMatrix.m[2][1] * n.y + normalMatrix.m[2][2] * n.z}
                   .Normalized();
    vertices.push_back(v);
  }
  // Indices added before any submesh was listed become submesh 0, so they stay drawn.
  if (submeshes.empty()) submeshes.push_back({0, static_cast<uint32_t>(indices.size())});
  if (newSubmesh && submeshes.back().indexCount > 0) submeshes.push_back({static_cast<uint32_t>(indices.size()), 0});
  for (uint32_t i : other.indices) indices.push_back(base + i);
  // The last submesh runs to the end of the list: 36 old indices plus 36 merged ones give {0, 72},
  // or {0, 36} and {36, 36} with newSubmesh.
  submeshes.back().indexCount = static_cast<uint32_t>(indices.size()) - submeshes.back().firstIndex;
  MarkChanged();
}

}  // namespace Platform
