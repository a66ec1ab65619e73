#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/render/Mesh.h"

namespace Platform {

class World;

/// glTF 2.0 models (".gltf" with its buffers, or ".glb") become one Mesh: every node's triangles in the
/// default scene, placed by the node transforms, one submesh per glTF material (in material order), base
/// colours baked into the vertex colours. glTF's +x (left) is mirrored into our +x (right).
namespace ModelLoader {
/// Reads a model file; null with a one-line error naming the file otherwise. Safe off the frame loop.
/// Buffers and images named by uri must lie under rootDir (the resources folder), links followed.
std::unique_ptr<Mesh> Load(const std::string& file, const std::string& displayName, const std::string& rootDir,
                           std::string& error);
/// The same from the bytes of a model file (".glb" when they start with its magic); uris resolve against
/// baseDir.
std::unique_ptr<Mesh> LoadFromMemory(std::span<const uint8_t> bytes, const std::string& baseDir,
                                     const std::string& rootDir, const std::string& displayName, std::string& error);
/// Adds the ".gltf" and ".glb" loaders to the world's Resources.
void Install(World& world);
}  // namespace ModelLoader

}  // namespace Platform
