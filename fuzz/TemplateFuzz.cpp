// Template files (*.template.json): loaded as the resource loader keeps them, instantiated twice (the
// second build must report nothing new), then a few frames.
#include "Harness.h"
#include "platform/serialize/SceneReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::GameWorld g;
  const std::string display = "resources/Templates/Fuzz.template.json";
  try {
    Platform::Json doc = Platform::SceneReader::Parse(FuzzSupport::Text(data, size), display);
    auto* tmpl = static_cast<Platform::JsonTemplate*>(
        g.world.AddAsset("Templates/Fuzz", std::make_unique<Platform::JsonTemplate>(std::move(doc), display)));
    tmpl->Instantiate(nullptr);
    const size_t errors = g.log.errors.size();
    if (!tmpl->Instantiate(nullptr) && g.log.errors.size() != errors) {
      std::fprintf(stderr, "a failing template logged again: %s\n", g.log.errors.back().c_str());
      std::abort();
    }
    for (const std::string& e : g.log.errors)
      if (e.find("Fuzz.template.json") != std::string::npos) FuzzSupport::ExpectNamed(e, display);
    g.Step(3);
  } catch (const Platform::LoadError& e) {
    FuzzSupport::ExpectNamed(e.what(), display);
  }
  return 0;
}
