// Scene files (*.scene.json) through the scene reader and the type registry, then a few frames of play.
#include "Harness.h"
#include "platform/serialize/SceneReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::GameWorld g;
  const std::string display = "resources/Scenes/Fuzz.scene.json";
  try {
    const Platform::Json doc = Platform::SceneReader::Parse(FuzzSupport::Text(data, size), display);
    Platform::SceneReader::BuildScene(g.world, doc, display);
    g.Step(3);
  } catch (const Platform::LoadError& e) {
    FuzzSupport::ExpectNamed(e.what(), display);
  }
  return 0;
}
