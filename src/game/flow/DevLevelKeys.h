#pragma once
#include "platform/core/Component.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

/// Development aid for scenes that want the A/S level keys: placed on the level manager's object,
/// EnableLevel (bound to the loaded channel) enables the Level of the level just built.
class DevLevelKeys : public Platform::Behaviour {
 public:
  /// Enables every Level among this object's children that is not about to be destroyed.
  void EnableLevel();

  static void Describe(Platform::TypeBuilder<DevLevelKeys>& t) { t.Method("EnableLevel", &DevLevelKeys::EnableLevel); }
};

}  // namespace Game
