#pragma once

namespace Platform {

class World;
class TypeRegistry;

/// Registers the render types (Material, MeshRenderer, HumanoidRenderer, Camera, Light,
/// RenderEnvironment), the primitive meshes under "Primitives/", the glTF model loaders, and adds the
/// RenderSystem (no GPU until the window attaches one) if missing.
void RegisterRender(World& world, TypeRegistry& types);

}  // namespace Platform
