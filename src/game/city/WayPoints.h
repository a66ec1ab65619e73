#pragma once
#include <vector>

#include "platform/core/Transform.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

/// A loop of way points set in a scene: a list of transforms that the reader refuses when empty.
struct WayPoints : std::vector<Platform::Ref<Platform::Transform>> {};

}  // namespace Game

/// Stored as the list of transforms; an empty loop is refused where the file has it.
template <>
struct Platform::FieldTraits<Game::WayPoints> {
  using As = std::vector<Ref<Transform>>;
  static void Check(Game::WayPoints& points, ReadContext& ctx);
};
