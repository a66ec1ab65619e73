/*
 * Samples the device for a recording, sets a world up as that device was, and plays a replay back
 * in a world of its own. SampleDevice and ApplyDevice are the two halves: one fills a Device from
 * a world, the other puts it into a world. Both store the network state in the same PinnedFacts
 * system, so recorded and replayed frames get it from one place. PlayReplay does not call
 * ReplayRefusal, so whether a replay fits this build and its resources is for the caller to ask
 * first.
 */
#include "app/ReplayCheck.h"

#include <algorithm>

#include "app/Setup.h"
#include "platform/app/AppFacts.h"
#include "platform/app/Haptics.h"
#include "platform/core/World.h"
#include "platform/log/LogCapture.h"
#include "platform/render/RenderSystem.h"
#include "platform/replay/StateHash.h"
#include "platform/ui/UiSystem.h"

namespace App {

namespace {

// Two steps are needed because # does not expand its argument: through the outer macro __GNUC__
// becomes "12" on gcc 12, directly it would become "__GNUC__".
#define DUSTOPOLIS_STR2(x) #x
#define DUSTOPOLIS_STR(x) DUSTOPOLIS_STR2(x)

const char* Machine() {
#if defined(__EMSCRIPTEN__)
  return "wasm32";
#elif defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#else
  return "unknown";
#endif
}

// Clang defines __GNUC__ as well, so it has to be tested first or it would be reported as gcc.
const char* Compiler() {
#if defined(__clang__)
  return "clang-" DUSTOPOLIS_STR(__clang_major__) "." DUSTOPOLIS_STR(__clang_minor__);
#elif defined(__GNUC__)
  return "gcc-" DUSTOPOLIS_STR(__GNUC__) "." DUSTOPOLIS_STR(__GNUC_MINOR__);
#else
  return "unknown";
#endif
}

// The reachability a recording or a replay fixes for each frame; the rest as the device has it.
class PinnedFacts final : public Platform::AppFacts {
 public:
  Platform::NetworkReachability InternetReachability() const override { return reachability; }
  Platform::NetworkReachability reachability = Platform::NetworkReachability::ReachableViaLocalAreaNetwork;
};

// Finds the world's PinnedFacts or adds one on first use. The alias makes lookups of AppFacts
// reach it, which is also how the next call finds it again instead of adding another.
PinnedFacts& PinnedFactsOf(Platform::World& world) {
  if (auto* facts = dynamic_cast<PinnedFacts*>(world.Get<Platform::AppFacts>())) return *facts;
  auto& facts = world.AddSystem(std::make_unique<PinnedFacts>());
  world.Alias<Platform::AppFacts>(facts);
  return facts;
}

}  // namespace

Platform::Replay::Device SampleDevice(Platform::World& world) {
  Platform::Replay::Device d;
  if (const auto* ui = world.Get<Platform::UiSystem>()) {
    const Platform::Vector2 screen = ui->ScreenSize();
    d.screenWidth = static_cast<int>(screen.x);
    d.screenHeight = static_cast<int>(screen.y);
    const Platform::UiSystem::Insets in = ui->SafeInsets();
    d.insets = {in.left, in.top, in.right, in.bottom};
  }
  d.vibration = Platform::Haptics::Of(world).IsAvailable();
  const Platform::NetworkReachability network = Platform::Application::InternetReachability();
  d.network = static_cast<int>(network);
  // Pins the very value that went into the sample, so the game and the recording cannot disagree
  // about this frame.
  PinnedFactsOf(world).reachability = network;
  return d;
}

void ApplyDevice(Platform::World& world, const Platform::Replay::Device& device) {
  // A window keeps its own size: only a world that draws nothing takes the recorded one.
  auto* render = world.Get<Platform::RenderSystem>();
  if (render && !render->HasGpu()) render->SetScreenSize(device.screenWidth, device.screenHeight);
  // With no render system the UI gets the recorded size directly as its fallback; otherwise the
  // renderer was given it above.
  if (auto* ui = world.Get<Platform::UiSystem>(); ui && (!render || !render->HasGpu())) {
    if (!render)
      ui->SetFallbackScreenSize({static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)});
    ui->SetSafeInsets({device.insets[0], device.insets[1], device.insets[2], device.insets[3]});
  }
  // The backend is replaced only when availability differs. A recorded device that vibrates gets a
  // callback that does nothing; one that does not gets an empty backend.
  if (device.vibration != Platform::Haptics::Of(world).IsAvailable())
    Platform::Haptics::Of(world).SetBackend(
        device.vibration ? Platform::Haptics::Backend([](const std::vector<int>&) {}) : Platform::Haptics::Backend());
  // Older recordings did not say: the playing machine's own.
  if (device.network >= 0)
    PinnedFactsOf(world).reachability = static_cast<Platform::NetworkReachability>(device.network);
}

std::string BuildPlatform() { return std::string(Machine()) + "/" + Compiler(); }

// Gives the first reason that applies, with the format version ahead of build and resources.
std::string ReplayRefusal(const Platform::Replay& replay, const std::string& buildId, uint64_t resourcesDigest) {
  if (replay.formatVersion != Platform::Replay::kFormatVersion)
    return "replay format version " + std::to_string(replay.formatVersion) + ", this build reads version " +
           std::to_string(Platform::Replay::kFormatVersion);
  if (replay.build != buildId) return "recorded by build " + replay.build + ", this is build " + buildId;
  if (replay.resourcesDigest != resourcesDigest)
    return "recorded with other resources (digest " + Platform::FormatHash(replay.resourcesDigest) + ", these are " +
           Platform::FormatHash(resourcesDigest) + ")";
  return {};
}

ReplayResult PlayReplay(const Platform::Replay& replay, const std::string& resourcesDir, uint64_t frameLimit,
                        const std::function<void(Platform::World&, uint64_t)>& afterFrame) {
  ReplayResult out;
  Platform::World world;
  world.MakeCurrent();
  // Starts capturing before the world is set up, so messages from set-up and loading reach the
  // result too.
  Platform::LogCapture log(world.GetLog());
  SetUpWorld(world, resourcesDir);
  Platform::ReplayPlayer player(world, replay);
  // The device has to be in place before LoadGame, since the scene starts under it; the applier
  // below handles changes during play.
  ApplyDevice(world, replay.device);
  player.SetDeviceApplier([&world](const Platform::Replay::Device& d) { ApplyDevice(world, d); });
  world.GetInput().SetBackend(&player);
  // When loading fails no frame is played, and the result still carries the player's state and the
  // captured errors.
  if (LoadGame(world, replay.scene, replay.seed, replay.level)) {
    // A limit can only shorten the play: with an end frame of 5000, a limit of 100 stops at 100
    // and one of 9000 at 5000.
    const uint64_t end = frameLimit > 0 ? std::min(frameLimit, replay.EndFrame()) : replay.EndFrame();
    if (afterFrame) afterFrame(world, 0);
    while (player.GetStatus() == Platform::ReplayPlayer::Status::Running && player.Frames() < end) {
      world.Frame(replay.fixedDt);
      // The callback sees the world before the player's own AfterFrame step for this frame.
      if (afterFrame) afterFrame(world, player.Frames());
      player.AfterFrame();
    }
  }
  // player is declared after world and so is destroyed first; without this the input would be left
  // pointing at a dead backend.
  world.GetInput().SetBackend(nullptr);
  out.status = player.GetStatus();
  out.mismatch = player.Mismatch();
  out.frames = player.Frames();
  out.matched = player.CheckpointsMatched();
  out.lastHash = player.LastHash();
  out.infos = log.infos;
  out.errors = log.errors;
  return out;
}

}  // namespace App
