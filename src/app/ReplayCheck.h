#pragma once
#include <cstdint>
#include <string>

#include "app/BuildInfo.h"
#include "platform/replay/ReplayFile.h"

namespace App {

/// Why a replay should not run on this build and these resources ("recorded by build X, this is build Y"),
/// or empty when it may.
std::string ReplayRefusal(const Platform::Replay& replay, const std::string& buildId, uint64_t resourcesDigest);

}  // namespace App
