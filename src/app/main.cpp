// The game: parses the command line, builds the world, loads the scene and runs the frame loop.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/BuildInfo.h"
#include "app/EditorMain.h"
#include "app/Headless.h"
#include "app/HeavyMode.h"
#include "app/Options.h"
#include "app/ReplayCheck.h"
#include "app/Setup.h"
#include "app/Windowed.h"
#include "platform/app/Application.h"
#include "platform/app/SettingsStorage.h"
#include "platform/app/UserDirs.h"
#include "platform/core/World.h"
#include "platform/file/SafeWrite.h"
#include "platform/input/ScriptedInput.h"
#include "platform/replay/ReplaySession.h"
#include "platform/replay/ResourcesDigest.h"
#include "platform/resources/HotReload.h"

namespace {

namespace fs = std::filesystem;

// Where the resources are, first found: a "resources" folder beside the executable (a copy that runs
// alone), the installed data folder at its place relative to the executable (so a staged or moved
// install works), and the source tree's, but only for the executable where the build put it: an
// installed or copied game never reads a checkout. Empty when none is there; `looked` lists the places.
std::string DefaultResourcesDir(std::string& looked) {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  std::vector<fs::path> places;
  if (!ec) {
    places.push_back(exe.parent_path() / "resources");
    places.push_back((exe.parent_path() / DUSTOPOLIS_INSTALLED_RESOURCES_DIR).lexically_normal());
    if (exe.parent_path() == fs::path(DUSTOPOLIS_BUILD_EXE_DIR)) places.push_back(DUSTOPOLIS_SOURCE_RESOURCES_DIR);
  } else {
    places.push_back(DUSTOPOLIS_SOURCE_RESOURCES_DIR);  // no /proc: the browser's packed files
  }
  for (const fs::path& p : places) {
    if (fs::is_directory(p, ec)) return p.string();
    looked += (looked.empty() ? "" : ", ") + p.string();
  }
  return {};
}

// The signal that asked a recording run to stop (0: none); the frame loop ends at the next frame.
volatile std::sig_atomic_t stopSignal = 0;
extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

// A mistyped --scene is answered with the names there are.
void ListScenesIfMissing(const std::string& resources, const std::string& scene) {
  const fs::path folder = fs::path(resources) / "Scenes";
  std::error_code ec;
  if (fs::exists(folder / (scene + ".scene.json"), ec)) return;
  std::vector<std::string> names;
  constexpr std::string_view kSuffix = ".scene.json";
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string file = e.path().filename().string();
    if (file.size() > kSuffix.size() && file.ends_with(kSuffix))
      names.push_back(file.substr(0, file.size() - kSuffix.size()));
  }
  std::sort(names.begin(), names.end());
  std::string list;
  for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
  std::fprintf(stderr, "dustopolis: --scene %s: no such scene; the scenes are: %s\n", scene.c_str(),
               list.empty() ? "(none)" : list.c_str());
}

// Replays name their file in every line they print.
std::string ReplayLine(const std::string& file, const std::string& text) { return "replay " + file + ": " + text; }

// One run of the game, in the order Run() takes its steps. A step that returns an exit code ends the run.
class GameRun {
 public:
  explicit GameRun(App::Options opts) : options(std::move(opts)), bot(world, BotSettings(options)) {
    world.MakeCurrent();
    world.GetLog().SetLevel(options.logLevel);
  }

  int Run() {
    if (auto stop = FindResources()) return *stop;
    if (options.heavy > 0) return RunHeavy();
    // The editor runs in a world of its own (see app/EditorMain.h).
    if (options.editor) return App::RunEditor(options, resources);
    if (auto stop = CheckRecordFile()) return *stop;
    if (auto stop = CheckReplay()) return *stop;
    SetUpWorld();
    if (auto stop = ChooseInput()) return *stop;
    KeepSettings();
    if (!App::LoadGame(world, options.scene, seed, options.level)) {
      ListScenesIfMissing(resources, options.scene);
      return 1;
    }
    world.GetLog().Info("scene " + options.scene + " loaded");
    WatchResources();
    StartRecording();
    return Finish(RunFrames());
  }

 private:
  static App::AutoplayBot::Settings BotSettings(const App::Options& options) {
    App::AutoplayBot::Settings settings;
    settings.levelLimit = options.levels;
    return settings;
  }

  std::optional<int> FindResources() {
    std::string looked;
    resources = options.resourcesDir.empty() ? DefaultResourcesDir(looked) : options.resourcesDir;
    if (resources.empty()) {
      std::fprintf(stderr, "dustopolis: cannot find the game's resources (looked in %s); give --resources DIR\n",
                   looked.c_str());
      return 2;
    }
    std::error_code ec;
    if (!fs::is_directory(resources, ec)) {
      std::fprintf(stderr, "dustopolis: --resources: '%s' is not a folder\n", resources.c_str());
      return 2;
    }
    resources = fs::absolute(resources, ec).lexically_normal().string();
    return std::nullopt;
  }

  // Heavy mode plays in worlds of its own, one after another.
  int RunHeavy() {
    App::HeavySettings h;
    h.resourcesDir = resources;
    h.scene = options.scene;
    h.sceneFile = options.sceneFile;
    h.seed = options.seed.value_or(1);
    h.level = options.level;
    h.frames = options.frames.value_or(600);
    h.every = options.heavy;
    if (options.fixedDt > 0.0f) h.dt = options.fixedDt;
    const App::HeavyResult r = App::RunHeavy(h);
    if (!r.error.empty()) {
      world.GetLog().Error("heavy: " + r.error);
      return 1;
    }
    if (!r.mismatch.empty()) {
      world.GetLog().Error("heavy: " + r.mismatch);
      return 1;
    }
    std::printf("heavy: %llu frames, %llu round trips, every state hash kept\n",
                static_cast<unsigned long long>(r.frames), static_cast<unsigned long long>(r.roundTrips));
    return 0;
  }

  // A recording that could not be saved is refused before the play rather than after it. From here on
  // SIGINT and SIGTERM end the run after the frame under way, so that what was recorded is kept.
  std::optional<int> CheckRecordFile() {
    if (options.recordFile.empty()) return std::nullopt;
    std::string error;
    Platform::Replay sample;
    sample.build = App::BuildId();
    sample.version = App::Version();
    if (!Platform::CheckWritable(options.recordFile, Platform::FormatReplay(sample), error)) {
      world.GetLog().Error("--record: " + error);
      return 1;
    }
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    return std::nullopt;
  }

  // A replay is refused before anything runs when it cannot be played faithfully here; one that plays
  // sets the run's seed, step, scene and level.
  std::optional<int> CheckReplay() {
    if (options.replayFile.empty()) return std::nullopt;
    std::string error;
    if (!Platform::LoadReplay(options.replayFile, replay, error, options.forceReplay)) {
      Platform::Replay other;
      std::string ignored;
      const bool onlyTheVersion = Platform::LoadReplay(options.replayFile, other, ignored, true);
      world.GetLog().Error(error + (onlyTheVersion ? " (--force-replay plays it anyway)" : ""));
      return 1;
    }
    const std::string refusal = App::ReplayRefusal(replay, App::BuildId(), Platform::ResourcesDigest(resources));
    if (!refusal.empty()) {
      if (!options.forceReplay) {
        world.GetLog().Error(ReplayLine(options.replayFile, refusal + " (--force-replay plays it anyway)"));
        return 1;
      }
      world.GetLog().Info(ReplayLine(options.replayFile, refusal + "; played anyway"));
    }
    if (!replay.cutShort.empty())
      world.GetLog().Info(ReplayLine(options.replayFile, "its recording was cut short by " + replay.cutShort));
    options.seed = replay.seed;
    options.fixedDt = replay.fixedDt;
    options.scene = replay.scene;
    options.level = replay.level;
    return std::nullopt;
  }

  void SetUpWorld() {
    // A recording replays at one fixed step, so a windowed recording runs at one too.
    if (!options.recordFile.empty() && options.fixedDt <= 0.0f) options.fixedDt = 1.0f / 60.0f;
    world.SetEditor(options.editor);
    App::SetUpWorld(world, resources);
    seed = options.seed ? *options.seed
                        : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    world.GetLog().Info("seed " + std::to_string(seed));
    world.GetLog().Info("resources " + resources);
  }

  // The replay's input, a script, the bot, or (none of them) the player's own.
  std::optional<int> ChooseInput() {
    if (!options.replayFile.empty()) {
      player = std::make_unique<Platform::ReplayPlayer>(world, replay);
      world.GetInput().SetBackend(player.get());
    } else if (!options.inputFile.empty()) {
      std::string error;
      if (!script.LoadFile(options.inputFile, error)) {
        world.GetLog().Error(error);
        return 1;
      }
      world.GetInput().SetBackend(&script);
    } else if (options.autoplay) {
      world.GetInput().SetBackend(&bot);
    }
    return std::nullopt;
  }

  // A person's settings (music, sound, vibration) are kept for windowed runs; headless runs have nobody
  // to hear or feel them and leave the file alone.
  void KeepSettings() {
    if (options.headless) return;
    world.AddSystem(std::make_unique<Platform::SettingsStorage>(Platform::UserDirPath(Platform::UserDir::Config) /
                                                                "settings.json"));
  }

  // Development builds take changed resource files while they run, but not while a play is recorded or
  // replayed: those must see the files they started with.
  void WatchResources() {
#ifndef __EMSCRIPTEN__  // a page's files do not change under it
    if (!Platform::Application::IsDevelopmentBuild() || !options.recordFile.empty() || !options.replayFile.empty())
      return;
    if (auto* hot = world.Get<Platform::HotReload>()) {
      std::string note;
      hot->Watch(Platform::CreateFileWatch(resources, note));
      world.GetLog().Info("hot reload: " + note);
    }
#endif
  }

  void StartRecording() {
    if (options.recordFile.empty()) return;
    Platform::Replay header;
    header.build = App::BuildId();
    header.version = App::Version();
    header.platform = App::BuildPlatform();
    header.seed = seed;
    header.fixedDt = options.fixedDt;
    header.scene = options.scene;
    header.level = App::ShownLevel(world);
    header.resourcesDigest = Platform::ResourcesDigest(resources);
    recorder = std::make_unique<Platform::ReplayRecorder>(world, std::move(header));
  }

  // After every frame: the recorder takes it, the replay checks it. False ends the run.
  // In the page, where the frames run after Run returned, the recording goes to the page when it asks.
  bool AfterFrame() {
    if (recorder) {
      recorder->AfterFrame();
      if (Platform::Application::PageAsksForReplay())
        Platform::Application::HandReplayToPage(Platform::FormatReplay(recorder->SoFar()));
    }
    if (stopSignal) return false;
    if (!player) return true;
    switch (player->AfterFrame()) {
      case Platform::ReplayPlayer::Status::Running: return true;
      case Platform::ReplayPlayer::Status::Matched:
        std::printf("%s\n", ReplayLine(options.replayFile, std::to_string(player->Frames()) + " frames, all " +
                                                               std::to_string(player->CheckpointsMatched()) +
                                                               " state hashes match")
                                .c_str());
        PublishReplayResult("matched");
        return false;
      case Platform::ReplayPlayer::Status::Mismatched:
        world.GetLog().Error(ReplayLine(options.replayFile, player->Mismatch()));
        replayStatus = 1;
        PublishReplayResult("mismatched");
        return false;
    }
    return true;
  }

  void PublishReplayResult(const char* status) {
    std::string mismatch;
    for (char c : player->Mismatch()) {
      if (c == '"' || c == '\\') mismatch += '\\';
      if (static_cast<unsigned char>(c) >= 0x20) mismatch += c;
    }
    Platform::Application::PublishReplayResult(
        std::string("{\"status\":\"") + status + "\",\"frames\":" + std::to_string(player->Frames()) +
        ",\"matched\":" + std::to_string(player->CheckpointsMatched()) + ",\"mismatch\":\"" + mismatch + "\"}");
  }

  int RunFrames() {
    auto afterFrame = [this](Platform::World&) { return AfterFrame(); };
    if (!options.headless) return App::RunWindowed(world, options, afterFrame);
    if (!options.screenshot.empty()) world.GetLog().Info("--screenshot is ignored with --headless: nothing is drawn");
    const uint64_t limit = player           ? replay.EndFrame()
                           : options.frames ? *options.frames
                           : options.autoplay
                               ? App::kAutoplayFrameLimit
                               : App::DefaultFrameLimit(options.inputFile.empty() ? 0 : script.LastFrame());
    const int status = App::RunHeadless(world, options, limit, afterFrame);
    if (options.autoplay && !bot.IsFinished())
      std::printf("autoplay: stopped after %llu frames with %d level(s) won\n",
                  static_cast<unsigned long long>(world.FrameNumber()), bot.LevelsWon());
    return status;
  }

  // A replay that ran out before its end fails; a recording is saved.
  int Finish(int status) {
#ifdef __EMSCRIPTEN__
    // A windowed page's frames run after this; it asks for the recording and sees the replay end itself.
    if (!options.headless) return status;
#endif
    if (player && player->GetStatus() == Platform::ReplayPlayer::Status::Running) {
      world.GetLog().Error(ReplayLine(options.replayFile, "stopped at frame " + std::to_string(player->Frames()) +
                                                              " of " + std::to_string(replay.EndFrame()) +
                                                              " before its end"));
      replayStatus = 1;
    }
    if (recorder) {
      Platform::Replay recorded = recorder->Finish();
      if (stopSignal) recorded.cutShort = stopSignal == SIGINT ? "SIGINT" : "SIGTERM";
#ifdef __EMSCRIPTEN__
      // A page keeps no files: the recording goes to the page, which offers it as a download.
      Platform::Application::HandReplayToPage(Platform::FormatReplay(recorded));
      return status != 0 ? status : replayStatus;
#endif
      std::string error;
      if (!Platform::SaveReplay(options.recordFile, recorded, error)) {
        world.GetLog().Error("--record: " + error);
        return 1;
      }
      world.GetLog().Info("recorded " + std::to_string(recorded.EndFrame()) + " frames to " + options.recordFile +
                          (stopSignal ? " (cut short by " + recorded.cutShort + ")" : ""));
    }
    // Stopped by a signal: the exit status a shell gives a process the signal ended.
    if (stopSignal) return 128 + stopSignal;
    return status != 0 ? status : replayStatus;
  }

  App::Options options;
  Platform::World world;
  Platform::ScriptedInput script;
  App::AutoplayBot bot;
  std::string resources;
  uint32_t seed = 0;
  Platform::Replay replay;
  std::unique_ptr<Platform::ReplayPlayer> player;
  std::unique_ptr<Platform::ReplayRecorder> recorder;
  int replayStatus = 0;
};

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
  if (options.version) {
    std::printf("%s\n", App::VersionLine().c_str());
    return 0;
  }
#ifdef __EMSCRIPTEN__
  // The frames run after main has returned (see Platform::RunWindowed): the run, its world and the input
  // it reads must live on.
  static GameRun run(std::move(options));
#else
  GameRun run(std::move(options));
#endif
  return run.Run();
}
