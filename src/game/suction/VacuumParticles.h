#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/serialize/TypeRegistry.h"

/// Steers the air stream's particles into the nozzle: every frame, after all updates, each live particle
/// flies straight at the particle system's local origin with a sideways wobble that fades on the way, and
/// dies at the nozzle's plane. The emitter is a disc shapeZ in front of the nozzle along local +z.
class VacuumParticles : public Platform::Behaviour {
 public:
  /// Speed along the axis toward the nozzle, units per second; also scales the wobble.
  float suctionVel = 5.0f;
  /// Distance of the emitter disc from the nozzle along local +z.
  float shapeZ = 10.0f;
  /// Radius of the emitter disc.
  float shapeRad = 1.0f;
  /// The power to which uD is raised, causing the Sin variances to have less effect in the middle of the
  /// cone the higher it is.
  float uDEccentricity = 2.0f;
  /// Angular frequencies of the x and y wobble, radians per second.
  Platform::Vector2 sinFrequency{1.0f, 1.0f};
  /// Amplitudes of the x and y wobble, relative to suctionVel.
  Platform::Vector2 sinMultiplier{1.0f, 1.0f};

  void Start() override;
  void OnRestore() override { Start(); }
  void LateUpdate() override;

  static void Describe(Platform::TypeBuilder<VacuumParticles>& t) {
    t.Field("suctionVel", &VacuumParticles::suctionVel)
        .AtLeast(0)
        .Field("shapeZ", &VacuumParticles::shapeZ)
        .Field("shapeRad", &VacuumParticles::shapeRad)
        .AtLeast(0)
        .Field("uDEccentricity", &VacuumParticles::uDEccentricity)
        .Field("sinFrequency", &VacuumParticles::sinFrequency)
        .Field("sinMultiplier", &VacuumParticles::sinMultiplier);
  }

 private:
  Platform::Ref<Platform::ParticleSystem> partSys;
  std::vector<Platform::Particle> particles;
};
