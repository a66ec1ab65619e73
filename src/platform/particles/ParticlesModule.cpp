/*
 * Makes the particle feature usable in a world: its enums, settings structs and component go into
 * the type registry, and the world gets the simulation system that advances them.
 */
#include "platform/particles/ParticlesModule.h"

#include <memory>

#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/internal/ParticleSimulation.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

void RegisterParticles(World& world, TypeRegistry& types) {
  types.Enum<ParticleSystemSimulationSpace>("Platform::ParticleSystemSimulationSpace", {{"Local", 0}, {"World", 1}});
  types.Enum<ParticleSystemShapeType>("Platform::ParticleSystemShapeType", {{"Sphere", 0}, {"Cone", 1}, {"Circle", 2}});
  types.Struct<ParticleMainModule>("Platform::ParticleMainModule");
  types.Struct<ParticleBurst>("Platform::ParticleBurst");
  types.Struct<ParticleEmissionModule>("Platform::ParticleEmissionModule");
  types.Struct<ParticleShapeModule>("Platform::ParticleShapeModule");
  types.Component<ParticleSystem>("Platform::ParticleSystem");
  // Calling this again for the same world keeps the existing system, so the particle systems
  // already enrolled in it stay enrolled and none is advanced by two simulations.
  if (!world.Get<ParticleSimulation>()) world.AddSystem(std::make_unique<ParticleSimulation>(world));
}

}  // namespace Platform
