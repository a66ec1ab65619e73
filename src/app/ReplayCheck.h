#pragma once
#include <cstdint>
#include <string>

#include "platform/replay/ReplayFile.h"

namespace App {

/// The game build's identity (the source's commit, "-dirty" with changes in the code), recorded in replays.
/// Its source is written at every build (cmake/BuildId.cmake).
const char* BuildId();

/// Why a replay should not run on this build and these resources ("recorded by build X, this is build Y"),
/// or empty when it may.
std::string ReplayRefusal(const Platform::Replay& replay, const std::string& buildId, uint64_t resourcesDigest);

}  // namespace App
