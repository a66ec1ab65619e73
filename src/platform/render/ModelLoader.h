#pragma once
#include <memory>
#include <string>

#include "platform/render/Mesh.h"

namespace Platform {

class World;

/// glTF 2.0 models (".gltf" with its buffers, or ".glb") become one Mesh: every node's triangles in the
/// default scene, placed by the node transforms, one submesh per glTF material (in material order), base
/// colours baked into the vertex colours. glTF's +x (left) is mirrored into our +x (right).
namespace ModelLoader {
/// Reads a model file; null with a one-line error naming the file otherwise. Safe off the frame loop.
std::unique_ptr<Mesh> Load(const std::string& file, const std::string& displayName, std::string& error);
/// Adds the ".gltf" and ".glb" loaders to the world's Resources.
void Install(World& world);
}  // namespace ModelLoader

}  // namespace Platform
