/*
 * Exposes a material's fields for serialization and, when the asset is enabled, checks that its
 * shader and texture files exist under the resources root.
 */
#include "platform/render/Material.h"

#include <filesystem>

#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

void Material::Describe(TypeBuilder<Material>& t) {
  t.Field("shader", &Material::shader).Field("color", &Material::color).Field("texture", &Material::texture);
}

void Material::OnEnable() {
  World* world = GetWorld();
  // A material without a world or a path, such as one built in code, is left unchecked.
  if (!world || Path().empty()) return;
  namespace fs = std::filesystem;
  const std::string file = Resources::DisplayName(Path(), ".asset.json");
  const fs::path root(world->ResourcesRoot());
  std::string error;
  // Passing an error code makes a failed file query count as missing instead of throwing.
  std::error_code ec;
  if (!Resources::ValidatePath(shader, error)) {
    world->GetLog().Error(file + ": /shader: " + error);
    broken_ = true;
  } else if (!fs::exists(root / (shader + ".vert"), ec) || !fs::exists(root / (shader + ".frag"), ec)) {
    world->GetLog().Error(file + ": /shader: no shader '" + shader + "' (expected " + shader + ".vert and .frag)");
    broken_ = true;
  }
  if (!texture.empty()) {
    if (!Resources::ValidatePath(texture, error)) {
      world->GetLog().Error(file + ": /texture: " + error);
      // A bad texture is dropped and the material stays usable; a bad shader marks it broken.
      texture.clear();
    } else if (!fs::exists(root / (texture + ".png"), ec)) {
      world->GetLog().Error(file + ": /texture: no image '" + texture + ".png'");
      texture.clear();
    }
  }
}

}  // namespace Platform
