#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace Game {

/// How a camera of a given rotation and lens frames a point on the ground of a level.
struct FramingRequest {
  /// The point to frame (the character's chest), in world units.
  Platform::Vector3 focus;
  /// The camera's rotation; it is kept, only the position is chosen.
  Platform::Quaternion rotation;
  float fieldOfViewDegrees = 60.0f;  ///< vertical
  float aspect = 16.0f / 9.0f;       ///< width / height
  /// At least this much of the world, in units, across and from top to bottom at the focus's depth;
  /// multiplied by zoom. The tighter of the two sets the distance, so portrait and landscape screens
  /// show the character at a similar size.
  float viewWidth = 13.0f, viewHeight = 15.0f, zoom = 1.0f;
  /// Where the focus appears, from the bottom of the screen (0) to its top (1).
  float screenY = 0.4f;
  /// The level's ground area (x and z, min and max); with hasBounds the view of the ground (y = 0) is
  /// kept inside it plus margin, as far as the focus stays inside the safe band of the screen (fractions
  /// from the left and from the bottom): showing a little beyond the level is better than pushing the
  /// character to the screen's edge.
  bool hasBounds = false;
  Platform::Vector2 boundsMin, boundsMax;
  float margin = 1.0f;
  Platform::Vector2 safeX{0.15f, 0.85f};
  Platform::Vector2 safeY{0.22f, 0.72f};
};

/// The camera position that frames the request.
Platform::Vector3 FramePosition(const FramingRequest& request);

/// The focus's place on the screen of a camera at position: x and y from 0 to 1 (bottom left), z the
/// depth in front of the camera.
Platform::Vector3 FramedScreenPoint(const FramingRequest& request, const Platform::Vector3& position);

/// Where the screen corners' rays meet the ground (y = 0): x and z extent of that footprint.
void GroundFootprint(const FramingRequest& request, const Platform::Vector3& position, Platform::Vector2& min,
                     Platform::Vector2& max);

}  // namespace Game
