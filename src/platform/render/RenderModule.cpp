/*
 * Fills the type registry, then makes sure the world holds one RenderSystem, also reachable as its
 * OverlaySink. If a HotReload system is already there, shader edits flow from it through a handler
 * into RenderSystem::ReloadShader. The handlers keep references to the world and the RenderSystem,
 * so both must outlive them.
 */
#include "platform/render/RenderModule.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/HumanoidRenderer.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/ModelLoader.h"
#include "platform/render/RenderSystem.h"
#include "platform/resources/HotReload.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

void RegisterRender(World& world, TypeRegistry& types) {
  types.Enum<Material::Surface>("Platform::Material::Surface", {{"Plain", 0},
                                                                {"Asphalt", 1},
                                                                {"Paving", 2},
                                                                {"Grass", 3},
                                                                {"Facade", 4},
                                                                {"Glass", 5},
                                                                {"Roof", 6},
                                                                {"Water", 7}});
  types.Asset<Material>("Platform::Material");
  types.Abstract<Mesh>("Platform::Mesh");
  types.Abstract<Renderer>("Platform::Renderer");
  types.Component<MeshRenderer>("Platform::MeshRenderer");
  types.Enum<HumanoidRenderer::Hair>("Platform::HumanoidRenderer::Hair",
                                     {{"None", 0}, {"Short", 1}, {"Long", 2}, {"Bun", 3}});
  types.Component<HumanoidRenderer>("Platform::HumanoidRenderer");
  types.Component<Camera>("Platform::Camera");
  types.Component<Light>("Platform::Light");
  types.Component<RenderEnvironment>("Platform::RenderEnvironment");
  // A repeated call keeps the existing RenderSystem and adds no second set of shader handlers.
  if (!world.Get<RenderSystem>()) {
    auto& rs = world.AddSystem(std::make_unique<RenderSystem>(world));
    world.Alias<OverlaySink>(rs);
    // Looked up only here, so a HotReload added to the world later gets no shader handlers.
    if (auto* hot = world.Get<HotReload>())
      for (const char* ext : {".vert", ".frag"})
        hot->AddHandler(ext, [&world, &rs, hot, ext = std::string(ext)](const std::string& path, const std::string&) {
          // Without a GPU the change is dropped silently, with no log entry and no notification.
          if (!rs.HasGpu()) return;
          // The path comes without its extension: "shaders/sky" from the ".frag" handler becomes
          // "shaders/sky.frag".
          const std::string file = path + ext;
          std::string error;
          // A failed reload is logged and ends here, so NotifyReloaded runs only after success.
          if (!rs.ReloadShader(file, error)) {
            world.GetLog().Error(error);
            return;
          }
          world.GetLog().Info("reloaded resources/" + file);
          hot->NotifyReloaded(file);
        });
  }
  Primitives::Register(world);
  ModelLoader::Install(world);
}

}  // namespace Platform
