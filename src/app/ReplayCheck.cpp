#include "app/ReplayCheck.h"

#include <algorithm>

#include "app/Setup.h"
#include "platform/core/World.h"
#include "platform/log/LogCapture.h"
#include "platform/replay/StateHash.h"

namespace App {

namespace {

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

const char* Compiler() {
#if defined(__clang__)
  return "clang-" DUSTOPOLIS_STR(__clang_major__) "." DUSTOPOLIS_STR(__clang_minor__);
#elif defined(__GNUC__)
  return "gcc-" DUSTOPOLIS_STR(__GNUC__) "." DUSTOPOLIS_STR(__GNUC_MINOR__);
#else
  return "unknown";
#endif
}

}  // namespace

std::string BuildPlatform() { return std::string(Machine()) + "/" + Compiler(); }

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
  Platform::LogCapture log(world.GetLog());
  SetUpWorld(world, resourcesDir);
  Platform::ReplayPlayer player(world, replay);
  world.GetInput().SetBackend(&player);
  if (LoadGame(world, replay.scene, replay.seed, replay.level)) {
    const uint64_t end = frameLimit > 0 ? std::min(frameLimit, replay.EndFrame()) : replay.EndFrame();
    if (afterFrame) afterFrame(world, 0);
    while (player.GetStatus() == Platform::ReplayPlayer::Status::Running && player.Frames() < end) {
      world.Frame(replay.fixedDt);
      if (afterFrame) afterFrame(world, player.Frames());
      player.AfterFrame();
    }
  }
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
