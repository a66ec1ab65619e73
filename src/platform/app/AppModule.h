#pragma once

namespace Platform {

class World;
class TypeRegistry;

/// Adds the dev overlay registry to the world (sliders can be registered headless too).
void RegisterApp(World& world, TypeRegistry& types);

}  // namespace Platform
