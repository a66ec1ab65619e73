#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/BuildInfo.h"
#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplaySession.h"

namespace App {

/// The platform and compiler that built this game ("linux-x86_64/gcc-12.2", "wasm32/clang-14.0"), recorded
/// in replays beside the build so that a recording from elsewhere says where it came from.
std::string BuildPlatform();

/// Why a replay should not run on this build and these resources ("recorded by build X, this is build Y"),
/// or empty when it may.
std::string ReplayRefusal(const Platform::Replay& replay, const std::string& buildId, uint64_t resourcesDigest);

/// The device as a recording sees it before a frame: the screen and its safe area, the device's own network
/// reachability and whether it can vibrate. The game then sees that reachability all through the frame, as a replay of
/// it does.
Platform::Replay::Device SampleDevice(Platform::World& world);
/// Sets a world up as a recording's device was: before the scene loads for the start, before a frame
/// for a change. A headless world takes the screen's size and safe area; a vibrating device buzzes nothing
/// in a replay.
void ApplyDevice(Platform::World& world, const Platform::Replay::Device& device);

/// How a replay played back.
struct ReplayResult {
  Platform::ReplayPlayer::Status status = Platform::ReplayPlayer::Status::Running;
  /// The first differing checkpoint, naming the frame, the object and the component.
  std::string mismatch;
  uint64_t frames = 0;
  size_t matched = 0;
  uint64_t lastHash = 0;
  std::vector<std::string> infos, errors;
};

/// Plays a replay headless in a world of its own, exactly as `dustopolis --headless --replay FILE` does,
/// whatever build recorded it; with frameLimit, only that many frames of it. afterFrame, if given, sees the
/// world after each frame (0: after the load) with the replay's frame number.
ReplayResult PlayReplay(const Platform::Replay& replay, const std::string& resourcesDir, uint64_t frameLimit = 0,
                        const std::function<void(Platform::World&, uint64_t)>& afterFrame = {});

}  // namespace App
