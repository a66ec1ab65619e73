// The game: parses the command line, builds the world, loads the scene and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/Headless.h"
#include "app/Modules.h"
#include "app/Options.h"
#include "app/Windowed.h"
#include "game/flow/ReactiveValue.h"
#include "platform/core/World.h"
#include "platform/input/ScriptedInput.h"
#include "platform/serialize/Serialization.h"

namespace {

namespace fs = std::filesystem;

// A "resources" folder beside the executable wins over the source tree's, so an installed copy runs alone.
std::string DefaultResourcesDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path beside = exe.parent_path() / "resources";
    if (fs::is_directory(beside, ec)) return beside.string();
  }
  return DUSTOPOLIS_SOURCE_RESOURCES_DIR;
}

// In the browser the frames run after main has returned (see Platform::RunWindowed): the world and the
// input it reads must live on there.
#ifdef __EMSCRIPTEN__
#define OUTLIVES_MAIN static
#else
#define OUTLIVES_MAIN
#endif

int Run(const App::Options& options) {
  OUTLIVES_MAIN Platform::World world;
  world.MakeCurrent();
  world.GetLog().SetLevel(options.logLevel);

  std::string resources = options.resourcesDir.empty() ? DefaultResourcesDir() : options.resourcesDir;
  std::error_code ec;
  if (!fs::is_directory(resources, ec)) {
    std::fprintf(stderr, "dustopolis: --resources: '%s' is not a folder\n", resources.c_str());
    return 2;
  }
  resources = fs::absolute(resources, ec).lexically_normal().string();

  Platform::TypeRegistry& types = Platform::InstallSerialization(world, resources);
  world.SetEditor(options.editor);
  App::RegisterModules(world, types);

  const uint32_t seed = options.seed ? *options.seed
                                     : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  world.GetRandom().Seed(seed);
  world.GetLog().Info("seed " + std::to_string(seed));

  OUTLIVES_MAIN Platform::ScriptedInput script;
  App::AutoplayBot::Settings botSettings;
  botSettings.levelLimit = options.levels;
  OUTLIVES_MAIN App::AutoplayBot bot(world, botSettings);
  if (!options.inputFile.empty()) {
    std::string error;
    if (!script.LoadFile(options.inputFile, error)) {
      world.GetLog().Error(error);
      return 1;
    }
    world.GetInput().SetBackend(&script);
  } else if (options.autoplay) {
    world.GetInput().SetBackend(&bot);
  }

  if (!Platform::LoadScene(world, options.scene)) return 1;
  world.GetLog().Info("scene " + options.scene + " loaded");
  if (options.level > 0) {
    // The level manager reads the number when the first level is built, before the first frame ends.
    auto* number = dynamic_cast<Game::IntValue*>(world.FindAsset("Assets/Flow/LevelNumber"));
    if (!number) {
      world.GetLog().Error("--level: scene " + options.scene + " has no level number (Assets/Flow/LevelNumber)");
      return 1;
    }
    number->SetValue(options.level - 1);
  }

  if (!options.headless) return App::RunWindowed(world, options);
  if (!options.screenshot.empty()) world.GetLog().Info("--screenshot is ignored with --headless: nothing is drawn");
  const uint64_t limit = options.frames     ? *options.frames
                         : options.autoplay ? App::kAutoplayFrameLimit
                                            : App::DefaultFrameLimit(options.inputFile.empty() ? 0 : script.LastFrame());
  const int status = App::RunHeadless(world, options, limit);
  if (options.autoplay && !bot.IsFinished())
    std::printf("autoplay: stopped after %llu frames with %d level(s) won\n", static_cast<unsigned long long>(world.FrameNumber()),
                bot.LevelsWon());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  App::Options options;
  std::string error;
  if (!App::ParseOptions(args, options, error)) {
    std::fprintf(stderr, "dustopolis: %s (see --help)\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(App::Usage().c_str(), stdout);
    return 0;
  }
  return Run(options);
}
