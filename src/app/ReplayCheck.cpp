#include "app/ReplayCheck.h"

#include "platform/replay/StateHash.h"

namespace App {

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

}  // namespace App
