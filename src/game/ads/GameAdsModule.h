#pragma once

namespace Platform {
class World;
class TypeRegistry;
}  // namespace Platform

namespace Game {

/// The components that join the ad policy to the game flow (the ad moments and the break between levels).
void RegisterGameAds(Platform::World& world, Platform::TypeRegistry& types);

}  // namespace Game
