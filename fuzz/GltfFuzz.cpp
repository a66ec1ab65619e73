// glTF models (text or binary) through the model loader, with uris resolved against resources/Models.
#include <cstdlib>

#include "Harness.h"
#include "platform/render/ModelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& root = FuzzSupport::ResourcesDir();
  const std::string display = "resources/Models/Fuzz.gltf";
  std::string error;
  auto mesh = Platform::ModelLoader::LoadFromMemory({data, size}, root + "/Models", root, display, error);
  if (!mesh) {
    FuzzSupport::ExpectNamed(error, display);
    return 0;
  }
  for (uint32_t i : mesh->indices)
    if (i >= mesh->vertices.size()) std::abort();
  return 0;
}
