/*
 * Draws an air stream into a nozzle by rewriting particle velocities. Start finds the particle
 * system and sizes a reusable buffer; LateUpdate then copies the live particles into it, changes
 * them and writes them back. Until Start has found a system, LateUpdate does nothing.
 */
#include "game/suction/VacuumParticles.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/math/Exact.h"

using Platform::Vector3;

void VacuumParticles::Start() {
  Platform::ParticleSystem* ps = GetComponent<Platform::ParticleSystem>();
  if (!ps) {
    GetWorld().GetLog().Error(Label() + " needs a particle system on the same object");
    return;
  }
  partSys = ps;
  // Particles live in the nozzle's space, so the stream moves with the vacuum.
  ps->Main().simulationSpace = Platform::ParticleSystemSimulationSpace::Local;
  particles.resize(static_cast<size_t>(std::max(0, ps->Main().maxParticles)));
}

void VacuumParticles::LateUpdate() {
  Platform::ParticleSystem* ps = partSys.Get();
  if (!ps) return;
  Platform::ParticleShapeModule& shape = ps->Shape();
  if (shape.position.z != shapeZ || shape.radius != shapeRad) {
    shape.position = {0.0f, 0.0f, shapeZ};
    shape.radius = shapeRad;
  }
  // Travel time over the full depth: with shapeZ 10 and suctionVel 5 a particle lives 2 seconds.
  ps->Main().startLifetime = shapeZ / suctionVel;

  const int count = ps->GetParticles(particles);
  const float t = static_cast<float>(GetWorld().GetTime().TimeSinceStart());
  for (int i = 0; i < count; ++i) {
    Platform::Particle& particle = particles[static_cast<size_t>(i)];
    const Vector3 p = particle.position;
    // Besides ending particles at the nozzle, this keeps u.z above zero for the division below.
    if (p.z <= 0.0f) {
      particle.remainingLifetime = 0.0f;
      continue;
    }
    const Vector3 u = p.Normalized();
    // Wobble weight: with an exponent of 2 it is 1 at the disc, 0.25 halfway and close to 0 at the
    // nozzle.
    const float w = Platform::Mathf::Pow(p.z / shapeZ, uDEccentricity);
    const float k = suctionVel / u.z;
    // Dividing by u.z makes the axial part suctionVel at any angle, so particles at the same depth
    // arrive together and the outer ones move faster overall.
    particle.velocity = {w * sinMultiplier.x * Platform::Mathf::Sin(t * sinFrequency.x + p.z) * suctionVel - u.x * k,
                         w * sinMultiplier.y * Platform::Mathf::Sin(t * sinFrequency.y + p.z) * suctionVel - u.y * k,
                         -(u.z * k)};
  }
  ps->SetParticles(std::span<const Platform::Particle>(particles.data(), static_cast<size_t>(count)));
}
