/*
 * Lists a material's fields for the type registry and, on enabling, checks that the shader pair
 * and the optional image resolve to files. Nothing is loaded here: a bad reference becomes a log
 * line that names the asset file and the field.
 */
#include "platform/render/Material.h"

#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

void Material::Describe(TypeBuilder<Material>& t) {
  t.Field("shader", &Material::shader)
      .Field("color", &Material::color)
      .Range(0, 1)
      .Field("texture", &Material::texture)
      .Field("seeThrough", &Material::seeThrough)
      .Field("surface", &Material::surface)
      .LookOnly();
}

void Material::OnEnable() {
  World* world = GetWorld();
  // Without an asset path there is no file to name in a message, so such a material goes
  // unchecked.
  if (!world || Path().empty()) return;
  auto* res = world->Get<Resources>();
  if (!res) return;
  const std::string file = Resources::DisplayName(Path(), ".asset.json");
  // The files must be there and stay inside the resources folder; the renderer reads them later.
  auto check = [&](const std::string& path, const char* suffix, std::string& reason) {
    reason.clear();
    if (!res->ResolveFile(path, suffix, reason).empty()) return true;
    if (reason == "no such file") reason.clear();  // said below in the field's own words
    else if (reason.rfind("resource path", 0) != 0) reason = "'" + path + suffix + "' " + reason;
    return false;
  };
  std::string error;
  // The test stops at the first half that fails, so error still holds that half's reason.
  if (!check(shader, ".vert", error) || !check(shader, ".frag", error)) {
    world->GetLog().Error(
        file + ": /shader: " +
        (error.empty() ? "no shader '" + shader + "' (expected " + shader + ".vert and .frag)" : error));
    broken_ = true;
  }
  if (!texture.empty() && !check(texture, ".png", error)) {
    world->GetLog().Error(file + ": /texture: " + (error.empty() ? "no image '" + texture + ".png'" : error));
    // Once cleared, the field means that the material has no image.
    texture.clear();
  }
}

}  // namespace Platform
