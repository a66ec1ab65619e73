/*
 * Runs one particle system on the CPU: spawns particles from a shape, ages and moves them, and
 * hands them out as billboards. Awake seeds the private random stream and must come before any
 * emission. Simulate first advances the live particles and then, while playing, turns elapsed time
 * into steady and burst emission, both of which go through Emit to EmitOne. The particle list is
 * packed, stays within capacity_, and holds local or world positions depending on simulationSpace.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/World.h"
#include "platform/draw/Overlay.h"
#include "platform/math/Exact.h"
#include "platform/particles/internal/ParticleSimulation.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

// A limit such as AtLeast or Range belongs to the Field just before it, so a new field must not be
// put between the two.
void ParticleMainModule::Describe(TypeBuilder<ParticleMainModule>& t) {
  t.Field("duration", &ParticleMainModule::duration)
      .AtLeast(0)
      .Field("looping", &ParticleMainModule::looping)
      .Field("startLifetime", &ParticleMainModule::startLifetime)
      .AtLeast(0)
      .Field("startSpeed", &ParticleMainModule::startSpeed)
      .Field("startSize", &ParticleMainModule::startSize)
      .AtLeast(0)
      .Field("startColor", &ParticleMainModule::startColor)
      .Range(0, 1)
      .Field("gravityModifier", &ParticleMainModule::gravityModifier)
      .Field("simulationSpace", &ParticleMainModule::simulationSpace)
      .Field("playOnAwake", &ParticleMainModule::playOnAwake)
      .Field("maxParticles", &ParticleMainModule::maxParticles)
      .Range(0, kMaxParticlesPerSystem);
}

void ParticleBurst::Describe(TypeBuilder<ParticleBurst>& t) {
  t.Field("time", &ParticleBurst::time)
      .AtLeast(0)
      .Field("count", &ParticleBurst::count)
      .Range(0, kMaxParticlesPerSystem)
      .Field("cycles", &ParticleBurst::cycles)
      .AtLeast(0)
      .Field("interval", &ParticleBurst::interval)
      .AtLeast(0);
}

namespace {
// Both bounds are allowed values. The scope object has to be alive when Fail runs, so that the
// error is tied to the field.
void CheckRange(ReadContext& ctx, const char* field, int value, int lo, int hi) {
  if (value >= lo && value <= hi) return;
  ReadContext::PointerScope s(ctx, field);
  ctx.Fail(std::to_string(value) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
}
}  // namespace

void FieldTraits<ParticleMainModule>::Check(ParticleMainModule& v, ReadContext& ctx) {
  CheckRange(ctx, "maxParticles", v.maxParticles, 0, kMaxParticlesPerSystem);
}

void FieldTraits<ParticleBurst>::Check(ParticleBurst& v, ReadContext& ctx) {
  CheckRange(ctx, "count", v.count, 0, kMaxParticlesPerSystem);
  // 0 cycles passes here; EmitBurstsIn treats it as 1.
  CheckRange(ctx, "cycles", v.cycles, 0, std::numeric_limits<int>::max());
}

void ParticleEmissionModule::Describe(TypeBuilder<ParticleEmissionModule>& t) {
  t.Field("enabled", &ParticleEmissionModule::enabled)
      .Field("rateOverTime", &ParticleEmissionModule::rateOverTime)
      .AtLeast(0)
      .Field("bursts", &ParticleEmissionModule::bursts);
}

void ParticleShapeModule::Describe(TypeBuilder<ParticleShapeModule>& t) {
  t.Field("enabled", &ParticleShapeModule::enabled)
      .Field("shapeType", &ParticleShapeModule::shapeType)
      .Field("radius", &ParticleShapeModule::radius)
      .AtLeast(0)
      .Field("angle", &ParticleShapeModule::angle)
      .Range(0, 90)
      .Field("position", &ParticleShapeModule::position)
      .Field("rotation", &ParticleShapeModule::rotation);
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
  t.Field("main", &ParticleSystem::main_)
      .Field("emission", &ParticleSystem::emission_)
      .Field("shape", &ParticleSystem::shape_)
      .Field("randomSeed", &ParticleSystem::randomSeed_)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("Clear", &ParticleSystem::Clear)
      .Method("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::Awake() {
  // Without a fixed seed each system takes its stream from the cosmetic generator: particles never
  // draw from the gameplay generator, and their streams do not depend on where handles were allocated.
  rng_ = randomSeed_ != 0 ? randomSeed_ : GetWorld().GetCosmeticRandom().NextUInt();
  // xorshift turns 0 into 0, so a zero state would yield nothing but zeros.
  if (rng_ == 0) rng_ = 1;
  EnsureCapacity();
}

void ParticleSystem::OnEnable() {
  if (auto* sim = GetWorld().Get<ParticleSimulation>()) sim->Add(*this);
  if (main_.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (auto* sim = GetWorld().Get<ParticleSimulation>()) sim->Remove(*this);
  // Clears as well, so a system that is enabled again starts empty.
  Stop(true);
}

// Called before emitting, replacing and simulating, so a changed maxParticles takes effect there.
// Going from 100 to 40 drops the particles from index 40 on. Reserving up front spares push_back
// from reallocating.
void ParticleSystem::EnsureCapacity() {
  const int wanted = std::clamp(main_.maxParticles, 0, kMaxParticlesPerSystem);
  if (wanted != capacity_) {
    capacity_ = wanted;
    if (static_cast<int>(particles_.size()) > capacity_) particles_.resize(static_cast<size_t>(capacity_));
    particles_.reserve(static_cast<size_t>(capacity_));
  }
}

void ParticleSystem::Play() {
  // A repeated Play must not reset the clock, or the bursts would fire again.
  if (playing_) return;
  playing_ = true;
  time_ = 0.0f;
  emitAccumulator_ = 0.0f;
}

// Without clear only emission ends: Simulate keeps moving the live particles until they expire.
void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  EnsureCapacity();
  // Particles beyond the capacity are dropped, not queued, and a negative count does nothing.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < capacity_; ++i) EmitOne();
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
  const size_t n = std::min(out.size(), particles_.size());
  std::copy_n(particles_.begin(), n, out.begin());
  return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
  EnsureCapacity();
  const size_t n = std::min(particles.size(), static_cast<size_t>(capacity_));
  particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

float ParticleSystem::NextFloat() {
  // xorshift32: each system has its own stream, so particles never disturb the game's shared generator.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and can't
  // round up to 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

// The shape decides how many random numbers are drawn and in which order; changing either changes
// what a fixed seed produces.
void ParticleSystem::EmitOne() {
  Vector3 pos, dir{0, 0, 1};
  if (shape_.enabled) {
    const float r = std::max(0.0f, shape_.radius);
    const float theta = NextFloat() * 2.0f * Mathf::PI;
    switch (shape_.shapeType) {
      case ParticleSystemShapeType::Sphere: {
        // A uniform z with a uniform theta spreads directions evenly over the sphere; two uniform
        // angles would crowd the poles.
        const float z = NextFloat() * 2.0f - 1.0f;
        const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {s * Platform::Mathf::Cos(theta), s * Platform::Mathf::Sin(theta), z};
        // The cube root fills the ball evenly by volume: a draw of 0.5 lands at about 0.79 r.
        pos = dir * (r * Platform::Mathf::Cbrt(NextFloat()));
        break;
      }
      case ParticleSystemShapeType::Circle: {
        // The square root fills the disc evenly by area: a draw of 0.25 lands at half the radius.
        const float rr = r * std::sqrt(NextFloat());
        dir = {Platform::Mathf::Cos(theta), Platform::Mathf::Sin(theta), 0.0f};
        pos = dir * rr;
        break;
      }
      case ParticleSystemShapeType::Cone: {
        const float u = std::sqrt(NextFloat());
        pos = Vector3{Platform::Mathf::Cos(theta), Platform::Mathf::Sin(theta), 0.0f} * (r * u);
        // Particles at the rim leave at the full opening angle, those at the centre straight along +z.
        const float tilt = shape_.angle * Mathf::Deg2Rad * u;
        dir = {Platform::Mathf::Cos(theta) * Platform::Mathf::Sin(tilt),
               Platform::Mathf::Sin(theta) * Platform::Mathf::Sin(tilt), Platform::Mathf::Cos(tilt)};
        break;
      }
    }
    if (!(shape_.rotation == Vector3{})) {
      const Quaternion q = Quaternion::Euler(shape_.rotation);
      pos = q * pos;
      dir = q * dir;
    }
    // Added after the rotation, so the offset itself is not turned.
    pos += shape_.position;
  }
  Particle p;
  p.position = pos;
  p.velocity = dir * main_.startSpeed;
  // World-space particles are placed once, at birth, and don't follow later movement of the
  // transform.
  if (main_.simulationSpace == ParticleSystemSimulationSpace::World) {
    const Transform& t = GetTransform();
    p.position = t.TransformPoint(pos);
    p.velocity = t.TransformDirection(p.velocity);
  }
  p.remainingLifetime = p.startLifetime = main_.startLifetime;
  p.startSize = main_.startSize;
  p.startColor = main_.startColor;
  particles_.push_back(p);
}

// Emits the bursts due in [from, to). The half-open range lets adjoining steps share a boundary
// without firing a burst twice.
void ParticleSystem::EmitBurstsIn(float from, float to) {
  for (const ParticleBurst& b : emission_.bursts) {
    if (b.count <= 0) continue;
    const int64_t cycles = std::max(1, b.cycles);
    // Only the repetitions that can fall in [from, to) are visited: a burst may repeat billions of times.
    int64_t first = 0, last = cycles - 1;
    if (b.interval != 0.0f) {
      const double a = (static_cast<double>(from) - b.time) / b.interval;
      const double z = (static_cast<double>(to) - b.time) / b.interval;
      // One repetition of slack on each side absorbs rounding; the test on at decides. For time 0,
      // interval 0.5 and the range [1, 1.2), lo = 1 and hi = 4, and only c = 2 fires.
      const double lo = std::floor(std::min(a, z)) - 1.0, hi = std::ceil(std::max(a, z)) + 1.0;
      // The negated comparison also rejects NaN, and checking as doubles first keeps out-of-range
      // values from the casts.
      if (!(lo <= hi) || hi < 0.0 || lo > static_cast<double>(last)) continue;
      first = lo <= 0.0 ? 0 : static_cast<int64_t>(lo);
      last = hi >= static_cast<double>(last) ? last : static_cast<int64_t>(hi);
    } else {
      last = 0;  // every repetition falls at the same moment: one emission of all of them
    }
    for (int64_t c = first; c <= last; ++c) {
      if (static_cast<int>(particles_.size()) >= capacity_) return;
      const float at = b.time + static_cast<float>(c) * b.interval;
      if (at < from || at >= to) continue;
      const int64_t times = b.interval != 0.0f ? 1 : cycles;
      // The product is formed in 64 bits and capped before it is narrowed to int.
      Emit(static_cast<int>(std::min<int64_t>(times * b.count, capacity_)));
    }
  }
}

void ParticleSystem::ClampAccumulator() {
  // More than fits is dropped anyway, and a huge rate must not overflow the count.
  emitAccumulator_ = std::min(emitAccumulator_, static_cast<float>(capacity_) + 1.0f);
}

void ParticleSystem::Simulate(float dt) {
  EnsureCapacity();
  Vector3 gravity{0.0f, -9.81f * main_.gravityModifier, 0.0f};
  // Local particles are stored relative to the transform, so the world's downward pull must be
  // turned into its space.
  if (main_.simulationSpace == ParticleSystemSimulationSpace::Local && main_.gravityModifier != 0.0f)
    gravity = GetTransform().InverseTransformDirection(gravity);
  // Compacts in place: live never passes i, so no unread particle is overwritten and survivors
  // keep their order.
  size_t live = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0.0f) continue;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    particles_[live++] = p;
  }
  particles_.resize(live);

  if (!playing_) return;
  // The lower limit keeps the divisor of fmod above 0.
  const float duration = std::max(1e-4f, main_.duration);
  const float from = time_;
  const float to = time_ + dt;
  // Emission stops at the end of the cycle; the rest of the step is handled in the looping branch.
  const float end = std::min(to, duration);
  if (emission_.enabled) {
    emitAccumulator_ += std::max(0.0f, emission_.rateOverTime) * (end - from);
    ClampAccumulator();
    const int n = static_cast<int>(emitAccumulator_);
    // The fraction carries over: 10 per second at dt = 0.25 adds 2.5, so 2 appear now and 3 in the
    // next step.
    emitAccumulator_ -= static_cast<float>(n);
    Emit(n);
    EmitBurstsIn(from, end);
  }
  if (to < duration) {
    time_ = to;
  } else if (main_.looping) {
    // The overshoot opens the next cycle: with duration 1, a step from 0.9 to 1.1 leaves time_ at
    // about 0.1, and bursts before that fire in this same step.
    time_ = std::fmod(to - duration, duration);
    if (emission_.enabled) {
      emitAccumulator_ += std::max(0.0f, emission_.rateOverTime) * time_;
      ClampAccumulator();
      const int n = static_cast<int>(emitAccumulator_);
      emitAccumulator_ -= static_cast<float>(n);
      Emit(n);
      EmitBurstsIn(0.0f, time_);
    }
  } else {
    time_ = duration;
    // Lets a later Play start from the beginning.
    playing_ = false;
  }
}

// Appends to the sink without clearing it. Only local positions go through the matrix; sizes are
// passed on unscaled.
void ParticleSystem::AppendBillboards(OverlaySink& sink, uint32_t texture) const {
  const bool local = main_.simulationSpace == ParticleSystemSimulationSpace::Local;
  const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
  auto& out = sink.Billboards();
  for (const Particle& p : particles_) {
    Billboard b;
    b.position = local ? m.MultiplyPoint(p.position) : p.position;
    b.size = p.startSize;
    b.color = p.startColor;
    b.texture = texture;
    out.push_back(b);
  }
}

}  // namespace Platform
