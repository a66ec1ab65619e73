#pragma once
// A headless world with the render module: renderers, cameras and the null renderer.
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "support/TestWorld.h"

namespace TestSupport {

class RenderWorld : public TestWorld {
 public:
  explicit RenderWorld(const std::string& root = DUSTOPOLIS_RESOURCES_DIR) : TestWorld(root) {
    Platform::RegisterRender(world, types);
    render = world.Get<Platform::RenderSystem>();
  }
  Platform::Mesh* Primitive(const char* name) {
    return dynamic_cast<Platform::Mesh*>(world.FindAsset(std::string("Primitives/") + name));
  }
  Platform::Material* NewMaterial(const Platform::Color& c) {
    return static_cast<Platform::Material*>(world.AddAsset("", std::make_unique<Platform::Material>(c)));
  }
  /// A box renderer at position, with one material.
  Platform::MeshRenderer* Box(const Platform::Vector3& position, int layer = 0, const char* mesh = "Box") {
    Platform::SceneObject* o = world.CreateObject("Box");
    o->SetLayer(layer);
    o->GetTransform().SetPosition(position);
    auto* r = o->AddComponent<Platform::MeshRenderer>();
    r->mesh = Primitive(mesh);
    r->materials.push_back(material);
    return r;
  }
  /// A main camera at position looking along +z.
  Platform::Camera* MainCamera(const Platform::Vector3& position = {}) {
    Platform::SceneObject* o = world.CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->GetTransform().SetPosition(position);
    return o->AddComponent<Platform::Camera>();
  }

  Platform::RenderSystem* render = nullptr;
  Platform::Material* material = NewMaterial({1, 1, 1, 1});
};

}  // namespace TestSupport
