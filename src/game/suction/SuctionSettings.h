#pragma once
#include "platform/core/Asset.h"
#include "platform/curve/AnimationCurve.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

/// Shared tuning of the pull and the swallow (resources/Assets/Suction/SuctionSettings.asset.json).
class SuctionSettings : public Platform::Asset {
 public:
  /// Distance in world units at which the pull is weakest; distances are divided by it, clamped to 0..1.
  float SuctionMoveRange = 13.0f;
  /// Pull speed in units per second where SuctionMoveCurve gives 1.
  float SuctionMaxMoveSpeed = 1.0f;
  /// Pull speed where SuctionMoveCurve gives 0.
  float SuctionMinMoveSpeed = 0.01f;
  /// Closeness (1 at the nozzle, 0 at SuctionMoveRange) to the blend between min and max speed.
  Platform::AnimationCurve SuctionMoveCurve;
  /// Swallow progress to "_MinYFactor".
  Platform::AnimationCurve YFactorCurve;
  /// Swallow duration in seconds for a time modifier of 1.
  float SuctionTime = 1.0f;
  /// Swallow progress to "_MinEase" (the parts nearest the hole).
  Platform::AnimationCurve MinSuctionCurve;
  /// Swallow progress to "_MaxEase" (the farthest parts).
  Platform::AnimationCurve MaxSuctionCurve;

  static void Describe(Platform::TypeBuilder<SuctionSettings>& t) {
    t.Field("SuctionMoveRange", &SuctionSettings::SuctionMoveRange)
        .AtLeast(0)
        .Field("SuctionMaxMoveSpeed", &SuctionSettings::SuctionMaxMoveSpeed)
        .AtLeast(0)
        .Field("SuctionMinMoveSpeed", &SuctionSettings::SuctionMinMoveSpeed)
        .AtLeast(0)
        .Field("SuctionMoveCurve", &SuctionSettings::SuctionMoveCurve)
        .Field("YFactorCurve", &SuctionSettings::YFactorCurve)
        .Field("SuctionTime", &SuctionSettings::SuctionTime)
        .AtLeast(0)
        .Field("MinSuctionCurve", &SuctionSettings::MinSuctionCurve)
        .Field("MaxSuctionCurve", &SuctionSettings::MaxSuctionCurve);
  }
};

}  // namespace Game
