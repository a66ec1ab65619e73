#pragma once
#include <string>

#include "game/flow/Level.h"
#include "game/flow/LevelBundle.h"
#include "game/flow/ReactiveValue.h"
#include "platform/core/Component.h"

namespace Game {

/// Builds one level at a time as its own child, advancing through its bundle as levels are won.
class LevelManager : public Platform::Behaviour {
 public:
  /// Advances the level number if the replaced level was won, destroys the old level at the end of the
  /// frame and builds the template of the current number (clamped to the bundle) under this object.
  void LoadLevel();
  /// A new game: the next LoadLevel builds the first level, whatever the current one was.
  void StartOver();
  /// The level instance built last (null before the first load or once destroyed).
  Level* CurrentLevel() const { return currentLevel.Get(); }
  /// The bundle in use (null until the first load).
  LevelBundle* Bundle() const { return levelBundle.Get(); }

  /// Listens for hot reloads (development builds): when a template the current level is built from
  /// changes, the level is built again from it, with the player where it stood.
  void Awake() override;

  static void Describe(Platform::TypeBuilder<LevelManager>& t) {
    t.Field("levelNumber", &LevelManager::levelNumber)
        .Field("levelBundleName", &LevelManager::levelBundleName)
        .Method("LoadLevel", &LevelManager::LoadLevel);
  }

 private:
  /// "LevelBundles/<levelBundleName>", or else a bundle of that folder picked at random.
  LevelBundle* LoadLevelBundle();
  /// Replaces the level under this object by a new instance of the current number's template.
  void BuildLevel();
  /// True when the current level is an instance of path or holds one.
  bool LevelUses(const std::string& path) const;
  void RebuildAfterReload(const std::string& path);

  Platform::Ref<ReactiveValue<int>> levelNumber;
  std::string levelBundleName = "Default";
  Platform::Ref<LevelBundle> levelBundle;
  Platform::Ref<Level> currentLevel;
  bool startOver = false;
};

}  // namespace Game
