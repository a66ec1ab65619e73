#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

class OverlaySink;

/// Most live particles one system may hold; also the most one burst may emit. Room for them is taken
/// when a system wakes, so a larger figure in a file is refused rather than allocated.
inline constexpr int kMaxParticlesPerSystem = 100000;

/// Where live particles are kept: relative to the system's transform (they move with it) or in the world.
enum class ParticleSystemSimulationSpace { Local, World };
/// Emitter shapes. Circle is a flat disc in the shape's x/y plane; a cone opens along the shape's +z.
enum class ParticleSystemShapeType { Sphere, Cone, Circle };

/// One live particle, in the system's simulation space.
struct Particle {
  Vector3 position;
  Vector3 velocity;
  /// Seconds left; a particle at 0 or below is removed on the next simulation step.
  float remainingLifetime = 0.0f;
  float startLifetime = 0.0f;
  /// Edge of the camera-facing square in world units.
  float startSize = 1.0f;
  Color startColor;
};

/// Main settings of a particle system.
struct ParticleMainModule {
  /// Seconds of one emission cycle.
  float duration = 5.0f;
  bool looping = true;
  /// Seconds a new particle lives.
  float startLifetime = 5.0f;
  /// Units per second along the shape's emission direction.
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  Color startColor;
  /// Multiple of the world's gravity (9.81 down).
  float gravityModifier = 0.0f;
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  bool playOnAwake = true;
  /// Live particles never exceed this; emission beyond it is dropped.
  int maxParticles = 1000;
  static void Describe(TypeBuilder<ParticleMainModule>& t);
};

/// A number of particles emitted at once, `time` seconds into the cycle, repeated `cycles` times.
struct ParticleBurst {
  float time = 0.0f;
  int count = 30;
  int cycles = 1;
  /// Seconds between repetitions.
  float interval = 0.01f;
  static void Describe(TypeBuilder<ParticleBurst>& t);
};

/// The main settings are checked once read: a maximum count outside 0..kMaxParticlesPerSystem is refused.
template <>
struct FieldTraits<ParticleMainModule> {
  static void Check(ParticleMainModule& v, ReadContext& ctx);
};
/// A burst is checked once read: a count outside 0..kMaxParticlesPerSystem or a negative cycle count is
/// refused.
template <>
struct FieldTraits<ParticleBurst> {
  static void Check(ParticleBurst& v, ReadContext& ctx);
};

/// Continuous emission and bursts.
struct ParticleEmissionModule {
  bool enabled = true;
  /// Particles per second while playing.
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  static void Describe(TypeBuilder<ParticleEmissionModule>& t);
};

/// Where new particles appear and which way they fly, relative to the system's transform.
struct ParticleShapeModule {
  bool enabled = true;
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
  float radius = 1.0f;
  /// Opening half-angle of a cone in degrees.
  float angle = 25.0f;
  Vector3 position;
  /// Euler angles in degrees.
  Vector3 rotation;
  static void Describe(TypeBuilder<ParticleShapeModule>& t);
};

/// A particle emitter: settings, playback state and the live particles. The particle simulation system
/// advances it after LateUpdate each frame and hands its particles to the renderer as billboards.
class ParticleSystem : public Behaviour {
 public:
  static void Describe(TypeBuilder<ParticleSystem>& t);

  ParticleMainModule& Main() { return main_; }
  ParticleEmissionModule& Emission() { return emission_; }
  ParticleShapeModule& Shape() { return shape_; }
  const ParticleMainModule& Main() const { return main_; }

  /// Starts emitting; a stopped or finished system starts its cycle again, a playing one carries on.
  void Play();
  /// Stops emitting; live particles finish their lives unless clear is set.
  void Stop(bool clear = false);
  /// Removes every live particle.
  void Clear() { particles_.clear(); }
  /// Emits count particles now (up to the maximum count).
  void Emit(int count);
  bool IsPlaying() const { return playing_; }
  /// Playing or still showing particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current cycle.
  float Time() const { return time_; }

  /// Copies up to out.size() live particles into out; returns how many.
  int GetParticles(std::span<Particle> out) const;
  /// Replaces the live particles with the given ones (at most the maximum count).
  void SetParticles(std::span<const Particle> particles);

  /// One simulation step of dt scaled seconds: age, move, then emit. Called by the simulation system.
  void Simulate(float dt);
  /// Appends one billboard per live particle, in world space.
  void AppendBillboards(OverlaySink& sink, uint32_t texture) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ParticleSimulation;
  void EmitOne();
  void EmitBurstsIn(float from, float to);
  float NextFloat();
  void EnsureCapacity();
  void ClampAccumulator();

  ParticleMainModule main_;
  ParticleEmissionModule emission_;
  ParticleShapeModule shape_;
  /// 0: derived from the object's place in the world, so a scene is reproducible.
  uint32_t randomSeed_ = 0;

  std::vector<Particle> particles_;
  int capacity_ = 0;
  float time_ = 0.0f;
  float emitAccumulator_ = 0.0f;
  uint32_t rng_ = 1;
  bool playing_ = false;
  int32_t simIndex_ = -1;
};

}  // namespace Platform
