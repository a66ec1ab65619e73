// Material assets: a material that loads is drawn by a renderer for a frame and its texture is read.
#include "AssetFuzz.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::FuzzAsset(data, size, "Materials/Fuzz", [](FuzzSupport::GameWorld& g, Platform::Asset& asset) {
    auto* material = dynamic_cast<Platform::Material*>(&asset);
    if (!material) return;
    if (auto* render = g.world.Get<Platform::RenderSystem>()) render->MaterialTexture(*material);
    auto* r = g.world.CreateObject("Box")->AddComponent<Platform::MeshRenderer>();
    r->materials.push_back(material);
    g.Step(1);
  });
  return 0;
}
