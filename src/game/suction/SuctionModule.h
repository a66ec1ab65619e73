#pragma once

namespace Platform {
class World;
class TypeRegistry;
}  // namespace Platform

namespace Game {

/// Registers the suction types (player, suckables and their settings, the air stream, the mess makers and
/// their pool, the swallow bench) and adds the tween system the upgrades use if missing.
void RegisterSuction(Platform::World& world, Platform::TypeRegistry& types);

}  // namespace Game
