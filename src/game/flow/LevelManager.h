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
  /// The level instance built last (null before the first load or once destroyed).
  Level* CurrentLevel() const { return currentLevel.Get(); }
  /// The bundle in use (null until the first load).
  LevelBundle* Bundle() const { return levelBundle.Get(); }

  static void Describe(Platform::TypeBuilder<LevelManager>& t) {
    t.Field("levelNumber", &LevelManager::levelNumber)
        .Field("levelBundleName", &LevelManager::levelBundleName)
        .Method("LoadLevel", &LevelManager::LoadLevel);
  }

 private:
  /// "LevelBundles/<levelBundleName>", or else a bundle of that folder picked at random.
  LevelBundle* LoadLevelBundle();

  Platform::Ref<ReactiveValue<int>> levelNumber;
  std::string levelBundleName = "Default";
  Platform::Ref<LevelBundle> levelBundle;
  Platform::Ref<Level> currentLevel;
};

}  // namespace Game
