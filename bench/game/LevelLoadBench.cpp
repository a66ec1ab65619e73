// What each level of the Default bundle costs to ship and to load: its file size, the time to read it (with
// the prop and building templates it is the first to use), the time to build it (as the level manager does
// at each level), its objects, and the score it offers. Run the Release build: ./bench_level_load
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/Modules.h"
#include "game/flow/LevelBundle.h"
#include "game/suction/Suckable.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/SceneReader.h"
#include "platform/serialize/Serialization.h"

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  Platform::World world;
  world.MakeCurrent();
  world.GetLog().SetLevel(Platform::LogLevel::Error);
  App::RegisterModules(world, Platform::InstallSerialization(world, DUSTOPOLIS_RESOURCES_DIR));
  auto& resources = *world.Get<Platform::Resources>();
  auto* bundle = resources.Load<Game::LevelBundle>("LevelBundles/Default");
  if (!bundle) return 1;
  std::printf("%-8s %9s %9s %9s %9s %9s %9s %7s\n", "level", "file KB", "read ms", "parse ms", "build ms", "objects",
              "suckables", "offer");
  std::vector<std::string> paths;
  for (const auto& level : bundle->Levels)
    if (level) paths.push_back(level->Path());
  uintmax_t totalBytes = 0;
  for (const std::string& path : paths) {
    const uintmax_t bytes =
        std::filesystem::file_size(std::filesystem::path(DUSTOPOLIS_RESOURCES_DIR) / (path + ".template.json"));
    totalBytes += bytes;
    // The bundle names its levels, so they are read with it; read one again from its file to time that.
    resources.Unload(resources.Load<Platform::TemplateAsset>(path));
    auto start = std::chrono::steady_clock::now();
    auto* tmpl = resources.Load<Platform::TemplateAsset>(path);
    const double readMs = MillisecondsSince(start);
    if (!tmpl) return 1;
    // The text alone, as the first build parses it.
    const std::string file = std::string(DUSTOPOLIS_RESOURCES_DIR) + "/" + path + ".template.json";
    start = std::chrono::steady_clock::now();
    const Platform::Json parsed = Platform::SceneReader::ParseFile(file, path);
    const double parseMs = MillisecondsSince(start);
    const size_t before = world.ObjectCount();
    start = std::chrono::steady_clock::now();
    Platform::SceneObject* root = tmpl->Instantiate(nullptr);
    const double buildMs = MillisecondsSince(start);
    if (!root) return 1;
    const size_t objects = world.ObjectCount() - before;
    std::vector<Game::Suckable*> suckables;
    root->GetComponentsInChildren(suckables, false);
    int offer = 0;
    for (const Game::Suckable* s : suckables) offer += s->suckPowerNeeded + 1;
    std::printf("%-8s %9.0f %9.1f %9.1f %9.1f %9zu %9zu %7d\n", root->Name().c_str(),
                static_cast<double>(bytes) / 1024.0, readMs, parseMs, buildMs, objects, suckables.size(), offer);
    world.DestroyImmediate(root);
    world.Frame(1.0f / 60.0f);
  }
  std::printf("all levels: %.1f MB\n", static_cast<double>(totalBytes) / (1024.0 * 1024.0));
  return 0;
}
