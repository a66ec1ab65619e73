#pragma once

namespace Platform {

class World;
class TypeRegistry;

/// Registers the particle types and adds the particle simulation system to the world if missing.
void RegisterParticles(World& world, TypeRegistry& types);

}  // namespace Platform
