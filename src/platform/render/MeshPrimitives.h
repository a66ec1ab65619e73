#pragma once
#include <memory>

#include "platform/render/Mesh.h"

namespace Platform {

class World;

/// Procedural meshes, centred on the origin. The registered defaults ("Primitives/Box", ...) fit the unit
/// cube, so a transform's scale gives their size in world units.
namespace Primitives {
std::unique_ptr<Mesh> Box(const Vector3& size = {1, 1, 1});
/// A box whose edges are rounded with radius (clamped to half the smallest side).
std::unique_ptr<Mesh> RoundedBox(const Vector3& size = {1, 1, 1}, float radius = 0.15f, int segments = 3);
/// Axis along y.
std::unique_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
/// A cylinder without caps (axis along y), for limbs whose ends something else covers.
std::unique_ptr<Mesh> Tube(float radius = 0.5f, float height = 1.0f, int segments = 8);
std::unique_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 10);
/// Axis along y; height includes both caps.
std::unique_ptr<Mesh> Capsule(float radius = 0.25f, float height = 1.0f, int segments = 12, int rings = 4);
/// Base at -height/2, apex at +height/2.
std::unique_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 16);
/// In the xz plane, facing +y.
std::unique_ptr<Mesh> Plane(float width = 1.0f, float depth = 1.0f);

/// Adds the default primitives to the world's assets under "Primitives/<Name>" (Box, RoundedBox,
/// Cylinder, Sphere, Capsule, Cone, Plane, and the coarser LowSphere and Tube) if they are not there yet.
void Register(World& world);
}  // namespace Primitives

}  // namespace Platform
