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
#include "app/LevelReached.h"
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
  explicit GameRun(App::Options opts) : options_(std::move(opts)), bot_(world_, BotSettings(options_)) {
    world_.MakeCurrent();
    world_.GetLog().SetLevel(options_.logLevel);
  }

  int Run() {
    if (auto stop = FindResources()) return *stop;
    if (options_.heavy > 0) return RunHeavy();
    // The editor runs in a world of its own (see app/EditorMain.h).
    if (options_.editor) return App::RunEditor(options_, resources_);
    if (auto stop = CheckRecordFile()) return *stop;
    if (auto stop = CheckReplay()) return *stop;
    SetUpWorld();
    if (auto stop = ChooseInput()) return *stop;
    KeepSettings();
    if (options_.continueGame && !options_.newGame) ContinueAtLevelReached();
    if (!App::LoadGame(world_, options_.scene, seed_, options_.level)) {
      ListScenesIfMissing(resources_, options_.scene);
      return 1;
    }
    world_.GetLog().Info("scene " + options_.scene + " loaded");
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
    resources_ = options_.resourcesDir.empty() ? DefaultResourcesDir(looked) : options_.resourcesDir;
    if (resources_.empty()) {
      std::fprintf(stderr, "dustopolis: cannot find the game's resources (looked in %s); give --resources DIR\n",
                   looked.c_str());
      return 2;
    }
    std::error_code ec;
    if (!fs::is_directory(resources_, ec)) {
      std::fprintf(stderr, "dustopolis: --resources: '%s' is not a folder\n", resources_.c_str());
      return 2;
    }
    resources_ = fs::absolute(resources_, ec).lexically_normal().string();
    return std::nullopt;
  }

  // Heavy mode plays in worlds of its own, one after another.
  int RunHeavy() {
    App::HeavySettings h;
    h.resourcesDir = resources_;
    h.scene = options_.scene;
    h.sceneFile = options_.sceneFile;
    h.seed = options_.seed.value_or(1);
    h.level = options_.level;
    h.frames = options_.frames.value_or(600);
    h.every = options_.heavy;
    h.twin = options_.heavyTwin;
    h.inputFile = options_.inputFile;
    if (options_.fixedDt > 0.0f) h.dt = options_.fixedDt;
    const App::HeavyResult r = App::RunHeavy(h);
    if (!r.error.empty()) {
      world_.GetLog().Error("heavy: " + r.error);
      return 1;
    }
    if (!r.mismatch.empty()) {
      world_.GetLog().Error("heavy: " + r.mismatch);
      return 1;
    }
    if (!r.drift.empty()) {
      world_.GetLog().Error("heavy: the reloaded play drifted from its twin at " + r.drift);
      return 1;
    }
    std::printf("heavy: %llu frames, %llu round trips, every state hash kept%s\n",
                static_cast<unsigned long long>(r.frames), static_cast<unsigned long long>(r.roundTrips),
                h.twin ? ", in step with the twin" : "");
    return 0;
  }

  // A recording that could not be saved is refused before the play rather than after it. From here on
  // SIGINT and SIGTERM end the run after the frame under way, so that what was recorded is kept.
  std::optional<int> CheckRecordFile() {
    if (options_.recordFile.empty()) return std::nullopt;
    std::string error;
    Platform::Replay sample;
    sample.build = App::BuildId();
    sample.version = App::Version();
    if (!Platform::CheckWritable(options_.recordFile, Platform::FormatReplay(sample), error)) {
      world_.GetLog().Error("--record: " + error);
      return 1;
    }
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    return std::nullopt;
  }

  // A replay is refused before anything runs when it cannot be played faithfully here; one that plays
  // sets the run's seed, step, scene and level.
  std::optional<int> CheckReplay() {
    if (options_.replayFile.empty()) return std::nullopt;
    std::string error;
    if (!Platform::LoadReplay(options_.replayFile, replay_, error, options_.forceReplay)) {
      Platform::Replay other;
      std::string ignored;
      const bool onlyTheVersion = Platform::LoadReplay(options_.replayFile, other, ignored, true);
      world_.GetLog().Error(error + (onlyTheVersion ? " (--force-replay plays it anyway)" : ""));
      return 1;
    }
    const std::string refusal =
        App::ReplayRefusal(replay_, App::BuildId(), Platform::ResourcesDigest(resources_, replay_.scene));
    if (!refusal.empty()) {
      if (!options_.forceReplay) {
        world_.GetLog().Error(ReplayLine(options_.replayFile, refusal + " (--force-replay plays it anyway)"));
        return 1;
      }
      world_.GetLog().Info(ReplayLine(options_.replayFile, refusal + "; played anyway"));
    }
    if (!replay_.cutShort.empty())
      world_.GetLog().Info(ReplayLine(options_.replayFile, "its recording was cut short by " + replay_.cutShort));
    options_.seed = replay_.seed;
    options_.fixedDt = replay_.fixedDt;
    options_.scene = replay_.scene;
    options_.level = replay_.level;
    return std::nullopt;
  }

  void SetUpWorld() {
    // A recording replays at one fixed step, so a windowed recording runs at one too.
    if (!options_.recordFile.empty() && options_.fixedDt <= 0.0f) options_.fixedDt = 1.0f / 60.0f;
    world_.SetEditor(options_.editor);
    App::SetUpWorld(world_, resources_);
    seed_ = options_.seed ? *options_.seed
                          : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    world_.GetLog().Info("seed " + std::to_string(seed_));
    world_.GetLog().Info("resources " + resources_);
  }

  // The replay's input, a script, the bot, or (none of them) the player's own.
  std::optional<int> ChooseInput() {
    if (!options_.replayFile.empty()) {
      player_ = std::make_unique<Platform::ReplayPlayer>(world_, replay_);
      App::ApplyDevice(world_, replay_.device);
      player_->SetDeviceApplier([this](const Platform::Replay::Device& d) { App::ApplyDevice(world_, d); });
      world_.GetInput().SetBackend(player_.get());
    } else if (!options_.inputFile.empty()) {
      std::string error;
      if (!script_.LoadFile(options_.inputFile, error)) {
        world_.GetLog().Error(error);
        return 1;
      }
      world_.GetInput().SetBackend(&script_);
    } else if (options_.autoplay) {
      world_.GetInput().SetBackend(&bot_);
    }
    return std::nullopt;
  }

  // A person's settings (music, sound, vibration) are kept for windowed runs; headless runs have nobody
  // to hear or feel them and leave the file alone.
  void KeepSettings() {
    if (options_.headless) return;
    world_.AddSystem(std::make_unique<Platform::SettingsStorage>(Platform::UserDirPath(Platform::UserDir::Config) /
                                                                 "settings.json"));
  }

  // Development builds take changed resource files while they run, but not while a play is recorded or
  // replayed: those must see the files they started with.
  void WatchResources() {
#ifndef __EMSCRIPTEN__  // a page's files do not change under it
    if (!Platform::Application::IsDevelopmentBuild() || !options_.recordFile.empty() || !options_.replayFile.empty())
      return;
    if (auto* hot = world_.Get<Platform::HotReload>()) {
      std::string note;
      hot->Watch(Platform::CreateFileWatch(resources_, note));
      world_.GetLog().Info("hot reload: " + note);
    }
#endif
  }

  void StartRecording() {
    if (options_.recordFile.empty()) return;
    Platform::Replay header;
    header.build = App::BuildId();
    header.version = App::Version();
    header.platform = App::BuildPlatform();
    header.seed = seed_;
    header.fixedDt = options_.fixedDt;
    header.scene = options_.scene;
    header.level = App::ShownLevel(world_);
    header.resourcesDigest = Platform::ResourcesDigest(resources_, options_.scene);
    header.device = App::SampleDevice(world_);
    recorder_ = std::make_unique<Platform::ReplayRecorder>(world_, std::move(header));
    recorder_->SetDeviceSampler([this] { return App::SampleDevice(world_); });
  }

  void ContinueAtLevelReached() {
    std::string warning;
    const int level = App::ReadLevelReached(App::LevelReachedFile(), warning);
    if (!warning.empty()) world_.GetLog().Error(warning);
    if (level > 1) {
      world_.GetLog().Info("continuing at level " + std::to_string(level) + " (New game starts over)");
      options_.level = level;
    }
  }

  // The launcher keeps the level as it changes, New game's level 1 included; a failed write is said once.
  void KeepLevelReached() {
    const int shown = App::ShownLevel(world_);
    if (shown == levelKept_) return;
    levelKept_ = shown;
    std::string error;
    if (!App::WriteLevelReached(App::LevelReachedFile(), shown, error) && !levelWriteFailed_) {
      levelWriteFailed_ = true;
      world_.GetLog().Error(error + " (the level reached is not kept)");
    }
  }

  // After every frame: the recorder takes it, the replay checks it. False ends the run.
  // In the page, where the frames run after Run returned, the recording goes to the page when it asks.
  bool AfterFrame() {
    if (options_.continueGame) KeepLevelReached();
    if (recorder_) {
      recorder_->AfterFrame();
      if (Platform::Application::PageAsksForReplay())
        Platform::Application::HandReplayToPage(Platform::FormatReplay(recorder_->SoFar()));
    }
    if (stopSignal) return false;
    if (!player_) return true;
    switch (player_->AfterFrame()) {
      case Platform::ReplayPlayer::Status::Running: return true;
      case Platform::ReplayPlayer::Status::Matched:
        std::printf("%s\n", ReplayLine(options_.replayFile, std::to_string(player_->Frames()) + " frames, all " +
                                                                std::to_string(player_->CheckpointsMatched()) +
                                                                " state hashes match")
                                .c_str());
        PublishReplayResult("matched");
        return false;
      case Platform::ReplayPlayer::Status::Mismatched:
        world_.GetLog().Error(ReplayLine(options_.replayFile, player_->Mismatch()));
        replayStatus_ = 1;
        PublishReplayResult("mismatched");
        return false;
    }
    return true;
  }

  void PublishReplayResult(const char* status) {
    std::string mismatch;
    for (char c : player_->Mismatch()) {
      if (c == '"' || c == '\\') mismatch += '\\';
      if (static_cast<unsigned char>(c) >= 0x20) mismatch += c;
    }
    Platform::Application::PublishReplayResult(
        std::string("{\"status\":\"") + status + "\",\"frames\":" + std::to_string(player_->Frames()) +
        ",\"matched\":" + std::to_string(player_->CheckpointsMatched()) + ",\"mismatch\":\"" + mismatch + "\"}");
  }

  int RunFrames() {
    auto afterFrame = [this](Platform::World&) { return AfterFrame(); };
    if (!options_.headless) return App::RunWindowed(world_, options_, afterFrame);
    if (!options_.screenshot.empty()) world_.GetLog().Info("--screenshot is ignored with --headless: nothing is drawn");
    const uint64_t limit = player_           ? replay_.EndFrame()
                           : options_.frames ? *options_.frames
                           : options_.autoplay
                               ? App::kAutoplayFrameLimit
                               : App::DefaultFrameLimit(options_.inputFile.empty() ? 0 : script_.LastFrame());
    const int status = App::RunHeadless(world_, options_, limit, afterFrame);
    if (options_.autoplay && !bot_.IsFinished())
      std::printf("autoplay: stopped after %llu frames with %d level(s) won\n",
                  static_cast<unsigned long long>(world_.FrameNumber()), bot_.LevelsWon());
    return status;
  }

  // A replay that ran out before its end fails; a recording is saved.
  int Finish(int status) {
#ifdef __EMSCRIPTEN__
    // A windowed page's frames run after this; it asks for the recording and sees the replay end itself.
    if (!options_.headless) return status;
#endif
    if (player_ && player_->GetStatus() == Platform::ReplayPlayer::Status::Running) {
      world_.GetLog().Error(ReplayLine(options_.replayFile, "stopped at frame " + std::to_string(player_->Frames()) +
                                                                " of " + std::to_string(replay_.EndFrame()) +
                                                                " before its end"));
      replayStatus_ = 1;
    }
    if (recorder_) {
      Platform::Replay recorded = recorder_->Finish();
      if (stopSignal) recorded.cutShort = stopSignal == SIGINT ? "SIGINT" : "SIGTERM";
#ifdef __EMSCRIPTEN__
      // A page keeps no files: the recording goes to the page, which offers it as a download.
      Platform::Application::HandReplayToPage(Platform::FormatReplay(recorded));
      return status != 0 ? status : replayStatus_;
#endif
      std::string error;
      if (!Platform::SaveReplay(options_.recordFile, recorded, error)) {
        world_.GetLog().Error("--record: " + error);
        return 1;
      }
      world_.GetLog().Info("recorded " + std::to_string(recorded.EndFrame()) + " frames to " + options_.recordFile +
                           (stopSignal ? " (cut short by " + recorded.cutShort + ")" : ""));
    }
    // Stopped by a signal: the exit status a shell gives a process the signal ended.
    if (stopSignal) return 128 + stopSignal;
    return status != 0 ? status : replayStatus_;
  }

  App::Options options_;
  Platform::World world_;
  Platform::ScriptedInput script_;
  App::AutoplayBot bot_;
  std::string resources_;
  uint32_t seed_ = 0;
  Platform::Replay replay_;
  std::unique_ptr<Platform::ReplayPlayer> player_;
  std::unique_ptr<Platform::ReplayRecorder> recorder_;
  int replayStatus_ = 0;
  int levelKept_ = 0;  // --continue: the level last kept (0: none yet, so the first frame keeps it)
  bool levelWriteFailed_ = false;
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
