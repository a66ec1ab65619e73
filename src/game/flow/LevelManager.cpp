/*
 * Swaps the level under this object for the one the current level number selects. LoadLevel finds
 * a bundle on first use and keeps it, raises the number if the outgoing level was won, queues the
 * old children for destruction and then builds the chosen template. A missing bundle or number
 * leaves the old level in place, whereas later failures come after its destruction has been
 * queued.
 */
#include "game/flow/LevelManager.h"

#include <algorithm>

#include "game/flow/TransformExtensions.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"

namespace Game {

namespace {
constexpr const char* kBundleFolder = "LevelBundles";
}

LevelBundle* LevelManager::LoadLevelBundle() {
  Platform::World& world = GetWorld();
  auto* res = world.Get<Platform::Resources>();
  if (!res) return nullptr;
  const std::string path = std::string(kBundleFolder) + "/" + levelBundleName;
  // A name that is not there falls back without a report; a file that is there but broken is reported.
  std::string error;
  if (!res->FindFile(path, error).empty()) {
    if (Platform::Asset* asset = res->LoadAsset(path)) {
      if (auto* bundle = dynamic_cast<LevelBundle*>(asset)) return bundle;
      world.GetLog().Error(Platform::Resources::DisplayName(path, ".asset.json") + ": is not a Game::LevelBundle");
    }
  }
  std::vector<LevelBundle*> all = res->LoadAll<LevelBundle>(kBundleFolder);
  if (all.empty()) return nullptr;
  // The upper end is excluded, as the indexing below requires: three bundles give 0, 1 or 2.
  const int pick = world.GetRandom().Range(0, static_cast<int>(all.size()));
  return all[static_cast<size_t>(pick)];
}

void LevelManager::LoadLevel() {
  Platform::Log& log = GetWorld().GetLog();
  if (!levelBundle) levelBundle = LoadLevelBundle();
  if (!levelBundle) {
    log.Error("LevelManager on '" + GetSceneObject().Name() + "': no level bundle in resources/" + kBundleFolder);
    return;
  }
  if (!levelNumber) {
    log.Error("LevelManager on '" + GetSceneObject().Name() + "': levelNumber is not set");
    return;
  }
  // Must come before currentLevel is replaced, since the win flag lives in the outgoing level.
  // With no previous level the number stays as it is.
  if (Level* previous = currentLevel.Get(); previous && previous->IsSuccess()) levelNumber->SetValue(levelNumber->Value() + 1);

  TransformExtensions::DestroyChildren(GetTransform());

  const auto& levels = levelBundle->Levels;
  if (levels.empty()) {
    log.Error("resources/" + levelBundle->Path() + ".asset.json: /Levels: the bundle lists no level");
    currentLevel.Reset();
    return;
  }
  const int last = static_cast<int>(levels.size()) - 1;
  // Clamps only the index, not the stored number: with three levels, number 5 builds entry 2 and
  // is logged as level 6.
  const int index = std::clamp(levelNumber->Value(), 0, last);
  Platform::TemplateAsset* level = levels[static_cast<size_t>(index)].Get();
  if (!level) {
    log.Error("resources/" + levelBundle->Path() + ".asset.json: /Levels/" + std::to_string(index) +
              ": the level template is missing");
    currentLevel.Reset();
    return;
  }
  Platform::SceneObject* root = level->Instantiate(&GetTransform(), false);
  // Assigned before the null check so that a failed build also drops the old level; a second call
  // in the same frame then cannot count one win twice.
  currentLevel = root ? root->GetComponent<Level>() : nullptr;
  if (!root) return;  // the template's load error is logged already
  if (!currentLevel) {
    log.Error("resources/" + level->Path() + ".template.json: /objects/0/components: the root carries no Game::Level");
    return;
  }
  log.Info("level " + std::to_string(levelNumber->Value() + 1) + " loaded");
}

}  // namespace Game
