/*
 * Makes the three camera controllers known to the type registry under fixed names; the two classes
 * outside the Game namespace have names without a prefix.
 */
#include "game/cameras/CamerasModule.h"

#include "game/cameras/CameraMovement.h"
#include "game/cameras/FollowingCamera.h"
#include "game/cameras/SimpleCamControl.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

void RegisterCameras(Platform::World& /*world*/, Platform::TypeRegistry& types) {
  types.Component<FollowingCamera>("Game::FollowingCamera");
  types.Component<CameraMovement>("CameraMovement");
  types.Component<SimpleCamControl>("SimpleCamControl");
}

}  // namespace Game
