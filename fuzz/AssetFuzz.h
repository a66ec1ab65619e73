#pragma once
// Data assets (*.asset.json) through the asset reader: the shared body of the asset, animator and
// material targets, which differ in their seeds and in what they do with the asset once it loads.
#include <functional>

#include "Harness.h"
#include "platform/serialize/SceneReader.h"

namespace FuzzSupport {

inline void FuzzAsset(const uint8_t* data, size_t size, const std::string& path,
                      const std::function<void(GameWorld&, Platform::Asset&)>& use) {
  GameWorld g;
  const std::string display = "resources/" + path + ".asset.json";
  try {
    const Platform::Json doc = Platform::SceneReader::Parse(Text(data, size), display);
    Platform::Asset* asset = g.world.AddAsset(path, Platform::SceneReader::ReadAsset(g.world, doc, display));
    if (asset && use) use(g, *asset);
  } catch (const Platform::LoadError& e) {
    ExpectNamed(e.what(), display);
  }
}

}  // namespace FuzzSupport
