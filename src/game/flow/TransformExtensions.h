#pragma once
#include "platform/core/Transform.h"

namespace Game {

/// Destruction of a transform's children, last child first.
struct TransformExtensions {
  /// Deferred: the children are removed at the end of the frame and present until then.
  static void DestroyChildren(Platform::Transform& transform);
  /// At once.
  static void DestroyChildrenImmediate(Platform::Transform& transform);
};

}  // namespace Game
