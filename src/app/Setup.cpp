#include "app/Setup.h"

#include "app/BuildInfo.h"
#include "app/Modules.h"
#include "game/flow/ReactiveValue.h"
#include "platform/app/DevOverlay.h"
#include "platform/serialize/Serialization.h"

namespace App {

namespace {
constexpr const char* kLevelNumber = "Assets/Flow/LevelNumber";
}

Platform::TypeRegistry& SetUpWorld(Platform::World& world, const std::string& resourcesDir) {
  Platform::TypeRegistry& types = Platform::InstallSerialization(world, resourcesDir);
  RegisterModules(world, types);
  // A bug report made from the overlay's screen says which release it came from.
  Platform::DevOverlay::Get(world).SetCaption(VersionLine());
  return types;
}

bool LoadGame(Platform::World& world, const std::string& scene, uint32_t seed, int level) {
  world.SeedRandom(seed);
  if (!Platform::LoadScene(world, scene)) return false;
  if (level <= 0) return true;
  // The level manager reads the number when the first level is built, before the first frame ends.
  auto* number = dynamic_cast<Game::IntValue*>(world.FindAsset(kLevelNumber));
  if (!number) {
    world.GetLog().Error("--level: scene " + scene + " has no level number (" + kLevelNumber + ")");
    return false;
  }
  number->SetValue(level - 1);
  return true;
}

int ShownLevel(Platform::World& world) {
  auto* number = dynamic_cast<Game::IntValue*>(world.FindAsset(kLevelNumber));
  return number ? number->Value() + 1 : 1;
}

}  // namespace App
