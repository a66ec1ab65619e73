#pragma once
#include <vector>

#include "platform/core/Transform.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

/// A loop of way points set in a scene: a list of transforms that the reader refuses when empty.
struct WayPoints : std::vector<Platform::Ref<Platform::Transform>> {};

}  // namespace Game

namespace Platform {

template <>
struct Codec<Game::WayPoints> {
  static constexpr bool kComparable = false;
  static void Read(const Json& j, Game::WayPoints& v, ReadContext& ctx) {
    Codec<std::vector<Ref<Transform>>>::Read(j, v, ctx);
    if (v.empty()) ctx.Fail("a loop needs at least one way point");
  }
  static Json Write(const Game::WayPoints& v, const WriteContext& ctx) {
    return Codec<std::vector<Ref<Transform>>>::Write(v, ctx);
  }
};

}  // namespace Platform
