/*
 * Checks how the air stream steers its particles toward the nozzle at the origin. Emission is off,
 * so a test places particles at known points, runs one frame and reads back their positions and
 * velocities. The last case changes the disc while running and expects emitter shape and lifetime
 * to follow.
 */
#include <cmath>

#include "SuctionFixture.h"
#include "game/suction/VacuumParticles.h"
#include "platform/particles/ParticleSystem.h"

using namespace Platform;

namespace {

// The air stream without emission: the test places the particles itself.
class AirStream : public SuctionTest::SuctionFixture {
 protected:
  AirStream() {
    // The scene asks for world space on purpose, to show that the component switches to local
    // space. Zero sine multipliers turn the wobble off until a test sets them.
    SceneObject* o = BuildOne(R"({"name": "AirStream", "components": [
      {"type": "Platform::ParticleSystem", "main": {"startSpeed": 0.0, "playOnAwake": false, "maxParticles": 8,
       "simulationSpace": "World"}, "emission": {"enabled": false, "rateOverTime": 0.0, "bursts": []}},
      {"type": "VacuumParticles", "suctionVel": 5.0, "shapeZ": 10.0, "shapeRad": 1.0, "uDEccentricity": 2.0,
       "sinFrequency": [1, 1], "sinMultiplier": [0, 0]}]})");
    ps = o->GetComponent<ParticleSystem>();
    stream = o->GetComponent<VacuumParticles>();
    Step();  // Start: local space, buffer
  }
  void Place(const std::vector<Vector3>& positions) {
    std::vector<Particle> ps_;
    for (const Vector3& p : positions) ps_.push_back({p, {}, 100.0f, 100.0f, 0.1f, {}});
    ps->SetParticles(ps_);
  }
  std::vector<Particle> Live() {
    // Room for 16 is more than the system's maximum of 8, so no particle is cut off. The list is
    // then shortened to the number returned.
    std::vector<Particle> out(16);
    out.resize(static_cast<size_t>(ps->GetParticles(out)));
    return out;
  }
  ParticleSystem* ps = nullptr;
  VacuumParticles* stream = nullptr;
};

TEST_F(AirStream, RunsInLocalSpaceAndKillsParticlesAtOrBehindTheNozzle) {
  EXPECT_EQ(ps->Main().simulationSpace, ParticleSystemSimulationSpace::Local);
  // One particle at the nozzle, one behind it and one in front. The survivor moves 5 / 60, about
  // 0.083, and so ends just above 3.9.
  Place({{0, 0, 0}, {0.5f, 0, -1}, {0, 0, 4}});
  Step();
  auto live = Live();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_GT(live[0].position.z, 3.9f);
}

// The velocity is the negative position scaled by suctionVel / z. For (3, 4, 10) the factor is 5 /
// 10, which gives (-1.5, -2, -5).
TEST_F(AirStream, WithoutWobbleParticlesFlyStraightAtTheNozzleAtTheAxialSpeed) {
  Place({{3, 4, 10}});
  Step(1, 0.1f);
  auto live = Live();
  ASSERT_EQ(live.size(), 1u);
  const Vector3 v = live[0].velocity;
  EXPECT_NEAR(v.z, -5.0f, 1e-4f);
  // Pointing at the origin: velocity parallel to -position, scaled so z is exactly -suctionVel.
  EXPECT_NEAR(v.x, -1.5f, 1e-4f);
  EXPECT_NEAR(v.y, -2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(ps->Main().startLifetime, 2.0f);  // disc to nozzle: 10 / 5
}

TEST_F(AirStream, TheWobbleFadesTowardTheNozzle) {
  stream->sinMultiplier = {1, 1};
  // Both particles lie on the axis, so aiming at the nozzle adds nothing to x and the wobble is
  // all that is left. The sine uses z as it was before the frame's move: 10 and 5.
  Place({{0, 0, 10}, {0, 0, 5}});
  Step(1, 0.1f);
  auto live = Live();
  ASSERT_EQ(live.size(), 2u);
  const float t = static_cast<float>(tw.world.GetTime().TimeSinceStart());
  // w = (z / shapeZ)^2: full at the disc, a quarter half-way.
  EXPECT_NEAR(live[0].velocity.x, 1.0f * std::sin(t + 10.0f) * 5.0f, 1e-4f);
  EXPECT_NEAR(live[1].velocity.x, 0.25f * std::sin(t + 5.0f) * 5.0f, 1e-4f);
}

TEST_F(AirStream, ChangingTheDiscAtRunTimeMovesTheEmitterAndTheLifetimeOnTheNextFrame) {
  EXPECT_EQ(ps->Shape().position, (Vector3{0, 0, 10}));
  // The lifetime is the way from disc to nozzle divided by the speed, so 4 / 5 gives the 0.8
  // expected below.
  stream->shapeZ = 4.0f;
  stream->shapeRad = 0.5f;
  Step();
  EXPECT_EQ(ps->Shape().position, (Vector3{0, 0, 4}));
  EXPECT_FLOAT_EQ(ps->Shape().radius, 0.5f);
  EXPECT_FLOAT_EQ(ps->Main().startLifetime, 0.8f);
}

}  // namespace
