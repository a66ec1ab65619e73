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
