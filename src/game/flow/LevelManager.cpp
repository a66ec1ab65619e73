/*
 * LoadLevel settles the level number, then BuildLevel replaces the child level with a new instance
 * of the matching template and keeps it in currentLevel. The next LoadLevel asks that instance
 * whether it was won. The bundle is looked up on the first load and then kept. A hot reload goes
 * straight to BuildLevel, so the number stays as it is.
 */
#include "game/flow/LevelManager.h"

#include <algorithm>

#include "game/flow/TransformExtensions.h"
#include "platform/core/World.h"
#include "platform/resources/HotReload.h"
#include "platform/resources/Resources.h"

namespace Game {

namespace {
constexpr const char* kBundleFolder = "LevelBundles";

// Searches the whole subtree, so a template nested deep inside the level also counts as used by
// it.
bool HoldsInstanceOf(const Platform::SceneObject& obj, const std::string& path) {
  if (obj.TemplateSource() == path) return true;
  for (const Platform::Transform* child : obj.GetTransform().Children())
    if (HoldsInstanceOf(child->GetSceneObject(), path)) return true;
  return false;
}

// Checks the object itself first, then its children depth first; the first match wins.
Platform::SceneObject* FindTagged(Platform::SceneObject& obj, std::string_view tag) {
  if (obj.CompareTag(tag)) return &obj;
  for (Platform::Transform* child : obj.GetTransform().Children())
    if (auto* found = FindTagged(child->GetSceneObject(), tag)) return found;
  return nullptr;
}
}  // namespace

void LevelManager::Awake() {
  auto* hot = GetWorld().Get<Platform::HotReload>();
  // Without a hot reload system there is nothing to listen to, and levels still load as usual.
  if (!hot) return;
  GetSceneObject().AddDisposable(hot->SubscribeReloaded([this](const std::string& path) { RebuildAfterReload(path); }));
}

bool LevelManager::LevelUses(const std::string& path) const {
  const Level* level = currentLevel.Get();
  return level && HoldsInstanceOf(level->GetSceneObject(), path);
}

void LevelManager::RebuildAfterReload(const std::string& path) {
  if (!LevelUses(path) || !levelBundle || !levelNumber) return;
  Platform::Vector3 position;
  Platform::Quaternion rotation;
  // The pose is copied out before BuildLevel gives up the old level. Afterwards the player pointer
  // is only tested for null, never followed.
  Platform::SceneObject* player = FindTagged(currentLevel->GetSceneObject(), "Player");
  if (player) {
    position = player->GetTransform().Position();
    rotation = player->GetTransform().Rotation();
  }
  // Calling LoadLevel here would advance the number if the current level had already been won.
  BuildLevel();
  Level* level = currentLevel.Get();
  if (!player || !level) return;
  if (Platform::SceneObject* moved = FindTagged(level->GetSceneObject(), "Player")) {
    moved->GetTransform().SetPosition(position);
    moved->GetTransform().SetRotation(rotation);
  }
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
  const int pick = world.GetRandom().Range(0, static_cast<int>(all.size()));
  return all[static_cast<size_t>(pick)];
}

void LevelManager::StartOver() { startOver = true; }

void LevelManager::LoadLevel() {
  Platform::Log& log = GetWorld().GetLog();
  if (!levelBundle) levelBundle = LoadLevelBundle();
  if (!levelBundle) {
    log.Error(Label() + ": no level bundle in resources/" + kBundleFolder);
    return;
  }
  if (!levelNumber) {
    log.Error(Label() + ": levelNumber is not set");
    return;
  }
  // A new game takes priority over a win. Otherwise a won level 4 leads to 5, while a lost one
  // keeps 4 and is built again.
  if (startOver) levelNumber->SetValue(0);
  else if (Level* previous = currentLevel.Get(); previous && previous->IsSuccess())
    levelNumber->SetValue(levelNumber->Value() + 1);
  // Cleared only past the checks above, so a request to start over survives a load that failed for
  // lack of a bundle or number.
  startOver = false;
  BuildLevel();
}

void LevelManager::BuildLevel() {
  Platform::Log& log = GetWorld().GetLog();
  TransformExtensions::DestroyChildren(GetTransform());

  const auto& levels = levelBundle->Levels;
  if (levels.empty()) {
    log.Error("resources/" + levelBundle->Path() + ".asset.json: /Levels: the bundle lists no level");
    currentLevel.Reset();
    return;
  }
  const int last = static_cast<int>(levels.size()) - 1;
  // With three levels and number 7 the index is 2, so the last level repeats. The number itself is
  // not clamped: it keeps rising with each win, and the log below shows 8.
  const int index = std::clamp(levelNumber->Value(), 0, last);
  Platform::TemplateAsset* level = levels[static_cast<size_t>(index)].Get();
  if (!level) {
    log.Error("resources/" + levelBundle->Path() + ".asset.json: /Levels/" + std::to_string(index) +
              ": the level template is missing");
    currentLevel.Reset();
    return;
  }
  Platform::SceneObject* root = level->Instantiate(&GetTransform(), false);
  // Assigned even when null, so that the next LoadLevel cannot count the replaced level's win
  // again.
  currentLevel = root ? root->GetComponent<Level>() : nullptr;
  if (!root) return;  // the template's load error is logged already
  if (!currentLevel) {
    log.Error("resources/" + level->Path() + ".template.json: /objects/0/components: the root carries no Game::Level");
    return;
  }
  log.Info("level " + std::to_string(levelNumber->Value() + 1) + " loaded");
}

}  // namespace Game
