#include "game/flow/DevLevelKeys.h"

#include "game/flow/Level.h"
#include "platform/core/SceneObject.h"

namespace Game {

void DevLevelKeys::EnableLevel() {
  // The replaced level is still a child until the end of the frame; it must stay off.
  for (Platform::Transform* child : GetTransform().Children()) {
    Platform::SceneObject& obj = child->GetSceneObject();
    if (obj.IsDestroyQueued()) continue;
    if (Level* level = obj.GetComponent<Level>()) level->SetEnabled(true);
  }
}

}  // namespace Game
