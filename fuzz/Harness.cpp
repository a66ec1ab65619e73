/*
 * Builds the game world that fuzz targets run in and holds their common checks; a broken check
 * aborts, which the fuzzer records as a crash.
 */
#include "Harness.h"

#include <cstdio>
#include <cstdlib>

#include "app/Modules.h"
#include "platform/serialize/Serialization.h"

namespace FuzzSupport {

const std::string& ResourcesDir() {
  static const std::string dir = DUSTOPOLIS_RESOURCES_DIR;
  return dir;
}

GameWorld::GameWorld() : types(Platform::InstallSerialization(world, ResourcesDir())), log(world.GetLog()) {
  world.MakeCurrent();
  // A fixed seed makes an input behave the same on every run.
  world.GetRandom().Seed(1);
  world.GetTime().SetFixedDeltaTime(0.02f);
  App::RegisterModules(world, types);
}

void GameWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) world.Frame(1.0f / 60.0f);
}

std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

void ExpectNamed(const std::string& error, const std::string& display) {
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  if (error.rfind(display + ":", 0) == 0) return;
  std::fprintf(stderr, "error does not name its file '%s': %s\n", display.c_str(), error.c_str());
  std::abort();
}

}  // namespace FuzzSupport
