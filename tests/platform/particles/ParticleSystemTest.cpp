/*
 * Runs particle systems in a small test world and checks how many particles live, where they are
 * and what is drawn. The fixture builds each system on an inactive object, applies the test's
 * settings and only then activates it, so that it starts playing with them in place. Tests advance
 * the world in fixed frames of 0.125 s and read the count or a copy of the live particles. Others
 * load systems from JSON and check the settings or the error. Where a test loops over cases, it
 * destroys each case's system before making the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticlesModule.h"
#include "platform/serialize/LoadError.h"
#include "platform/ui/TestOverlaySink.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

constexpr float kDt = 0.125f;  // exact in binary, so emission counts come out exact

class Particles : public ::testing::Test {
 protected:
  // tw is already constructed when this body runs, although it is declared last in the class.
  Particles() { RegisterParticles(tw.world, tw.types); }
  /// A system configured before it wakes; by default it plays at once and emits motionless particles at
  /// its origin that live long.
  ParticleSystem* Make(const std::function<void(ParticleSystem&)>& configure = {}) {
    SceneObject* obj = tw.world.CreateObject("Particles");
    // The object must be inactive before the component is added, or the system would wake with
    // default settings.
    obj->SetActive(false);
    auto* ps = obj->AddComponent<ParticleSystem>();
    // Speed, rate and shape are switched off so that a test sees only what it turns on itself. The
    // lifetime of 100 s outlasts the frames stepped here, so counts do not shrink unless a test
    // shortens it.
    ps->Main().startSpeed = 0.0f;
    ps->Main().startLifetime = 100.0f;
    ps->Emission().rateOverTime = 0.0f;
    ps->Shape().enabled = false;
    // Runs after the defaults above, so a test can override any of them.
    if (configure) configure(*ps);
    obj->SetActive(true);
    return ps;
  }
  // Returns copies of the live particles. The buffer is sized for the maximum and then cut to the
  // number GetParticles reports; changes to the copies reach the system only through SetParticles.
  std::vector<Particle> Live(const ParticleSystem& ps) {
    std::vector<Particle> out(static_cast<size_t>(ps.Main().maxParticles));
    out.resize(static_cast<size_t>(ps.GetParticles(out)));
    return out;
  }
  void Step(int frames = 1) { tw.Step(frames, kDt); }
  TestSupport::TestWorld tw;
};

TEST_F(Particles, TheRateEmitsParticlesPerSecondCarryingFractionsOver) {
  struct Case {
    float rate;
    int frames, expected;
  };
  // Eight frames make one second. A rate of 2.5 gives 0.3125 particles a frame, so without
  // carrying the fraction none would ever appear: 8 frames reach 2.5 and emit 2, 16 frames reach 5
  // and emit 5.
  for (const Case c : {Case{8, 8, 8}, Case{4, 8, 4}, Case{2.5f, 8, 2}, Case{2.5f, 16, 5}, Case{0, 8, 0}}) {
    SCOPED_TRACE(c.rate);
    ParticleSystem* ps = Make([&](ParticleSystem& p) { p.Emission().rateOverTime = c.rate; });
    Step(c.frames);
    EXPECT_EQ(ps->ParticleCount(), c.expected);
    tw.world.DestroyImmediate(&ps->GetSceneObject());
  }
}

TEST_F(Particles, BurstsFireAtTheirTimeInEachCycle) {
  ParticleSystem* once = Make([](ParticleSystem& p) {
    p.Main().duration = 2.0f;
    p.Main().looping = false;
    // The values are time, count, cycles and interval: the second burst emits 3 particles at 0.5 s
    // and 3 more at 0.75 s.
    p.Emission().bursts = {{0.0f, 5, 1, 0.01f}, {0.5f, 3, 2, 0.25f}};
  });
  std::vector<int> counts;
  for (int i = 0; i < 8; ++i) {
    Step();
    counts.push_back(once->ParticleCount());
  }
  // A frame fires the bursts from its start up to but not including its end. The fifth frame
  // starts at 0.5 s and brings 5 to 8; the seventh starts at 0.75 s and brings 8 to 11.
  EXPECT_EQ(counts, (std::vector<int>{5, 5, 5, 5, 8, 8, 11, 11}));

  ParticleSystem* looping = Make([](ParticleSystem& p) {
    p.Main().duration = 1.0f;
    p.Emission().bursts = {{0.0f, 5, 1, 0.01f}};
  });
  // Two seconds are two cycles of 1 s, so the burst fires at 0 and 1 s. The one due at 2 s belongs
  // to the next frame.
  Step(16);
  EXPECT_EQ(looping->ParticleCount(), 10);
  EXPECT_TRUE(looping->IsPlaying());
}

TEST_F(Particles, ParticlesDieWhenTheirLifetimeRunsOut) {
  ParticleSystem* ps = Make([](ParticleSystem& p) {
    p.Emission().rateOverTime = 8.0f;
    p.Main().startLifetime = 0.5f;
  });
  Step(20);
  std::vector<float> left;
  for (const Particle& p : Live(*ps)) left.push_back(p.remainingLifetime);
  std::sort(left.begin(), left.end());
  // One particle is born per frame and lives four frames. The newest still has its full 0.5 s, so
  // a particle does not age in the frame of its birth, and one that reaches 0 is gone. Multiples
  // of 0.125 are exact, so == is fair.
  EXPECT_EQ(left, (std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f}));
}

TEST_F(Particles, TheMaximumCountCapsEmissionBurstsAndWrites) {
  ParticleSystem* ps = Make([](ParticleSystem& p) {
    p.Main().maxParticles = 5;
    // This rate asks for 125 particles in a frame and the burst for 50 more, against room for 5.
    // Emit and SetParticles below try the same limit by other routes.
    p.Emission().rateOverTime = 1000.0f;
    p.Emission().bursts = {{0.0f, 50, 1, 0.01f}};
  });
  Step(3);
  EXPECT_EQ(ps->ParticleCount(), 5);
  ps->Emit(10);
  EXPECT_EQ(ps->ParticleCount(), 5);
  std::vector<Particle> many(9);
  ps->SetParticles(many);
  EXPECT_EQ(ps->ParticleCount(), 5);
}

TEST_F(Particles, ANonLoopingSystemStopsAfterItsDurationAndPlaysAgainOnRequest) {
  ParticleSystem* ps = Make([](ParticleSystem& p) {
    p.Main().duration = 1.0f;
    p.Main().looping = false;
    p.Main().startLifetime = 0.25f;
    p.Emission().rateOverTime = 8.0f;
  });
  // Eight frames are exactly the duration, so playing has ended, yet the last particles have up to
  // 0.25 s left. IsAlive therefore stays true for two more frames.
  Step(8);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());
  Step(2);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  ps->Play();
  Step();
  EXPECT_EQ(ps->ParticleCount(), 1);
  ps->Play();  // already playing: carries on
  // A second Play must not rewind: the time is still that of the single frame since the restart.
  EXPECT_FLOAT_EQ(ps->Time(), kDt);
  ps->Stop();
  Step();
  EXPECT_EQ(ps->ParticleCount(), 1);  // stopping ends emission, not the particles
  ps->Stop(true);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(Particles, DeactivatingTheObjectClearsItAndReactivatingPlaysItAgain) {
  ParticleSystem* ps = Make([](ParticleSystem& p) { p.Emission().rateOverTime = 8.0f; });
  Step(4);
  ps->GetSceneObject().SetActive(false);
  // Clearing happens at once on deactivation, without waiting for a frame.
  EXPECT_EQ(ps->ParticleCount(), 0);
  Step(4);
  EXPECT_EQ(ps->ParticleCount(), 0);
  ps->GetSceneObject().SetActive(true);
  Step(2);
  // Two frames at one particle each: neither the four cleared particles nor the time spent
  // inactive is made up for.
  EXPECT_EQ(ps->ParticleCount(), 2);
}

TEST_F(Particles, LocalParticlesMoveWithTheSystemAndWorldParticlesStayBehind) {
  auto& sink = TestSupport::TestOverlaySink::Install(tw.world);
  struct Case {
    ParticleSystemSimulationSpace space;
    float xAfterMove;
  };
  // The particle is born with the system at x = 5, which then moves to 15. A local particle keeps
  // its offset of 0 and is drawn at 15; a world particle stays at 5.
  for (const Case c :
       {Case{ParticleSystemSimulationSpace::Local, 15.0f}, Case{ParticleSystemSimulationSpace::World, 5.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.space));
    ParticleSystem* ps = Make([&](ParticleSystem& p) {
      p.Main().simulationSpace = c.space;
      p.Main().startSize = 0.25f;
      p.Main().startColor = {1, 0.5f, 0, 1};
    });
    ps->GetTransform().SetPosition({5, 0, 0});
    ps->Emit(1);
    ps->GetTransform().SetPosition({15, 0, 0});
    Step();
    ASSERT_EQ(sink.Billboards().size(), 1u);
    const Billboard& b = sink.Billboards()[0];
    EXPECT_FLOAT_EQ(b.position.x, c.xAfterMove);
    EXPECT_FLOAT_EQ(b.size, 0.25f);
    EXPECT_EQ(b.color, (Color{1, 0.5f, 0, 1}));
    EXPECT_NE(b.texture, 0u);
    tw.world.DestroyImmediate(&ps->GetSceneObject());
  }
  ASSERT_EQ(sink.creates.size(), 1u);  // one shared particle texture
  EXPECT_EQ(sink.creates[0].channels, 4);
}

TEST_F(Particles, WrittenParticlesAreSimulatedFromTheirNewState) {
  ParticleSystem* ps = Make();
  ps->Emit(3);
  std::vector<Particle> buf = Live(*ps);
  ASSERT_EQ(buf.size(), 3u);
  // A particle written with no lifetime left is removed by the next step, so two of the three
  // remain.
  buf[0].remainingLifetime = 0.0f;
  buf[1].velocity = {8, 0, 0};
  buf[2].position = {0, 0, -4};
  ps->SetParticles(buf);
  Step();
  const std::vector<Particle> now = Live(*ps);
  ASSERT_EQ(now.size(), 2u);
  // Velocity 8 over 0.125 s moves the particle by 1. The survivors keep their order, so now[0] is
  // the former buf[1].
  EXPECT_FLOAT_EQ(now[0].position.x, 1.0f);
  EXPECT_EQ(now[1].position, (Vector3{0, 0, -4}));
}

TEST_F(Particles, ShapesPlaceAndAimNewParticles) {
  struct Case {
    const char* what;
    ParticleSystemShapeType type;
    Vector3 position;
    std::function<void(const Particle&)> check;
  };
  const Case cases[] = {
      {"disc of radius 2 at z 10",
       ParticleSystemShapeType::Circle,
       {0, 0, 10},
       [](const Particle& p) {
         EXPECT_FLOAT_EQ(p.position.z, 10.0f);
         EXPECT_LE(std::hypot(p.position.x, p.position.y), 2.0f + 1e-4f);
         EXPECT_NEAR(p.velocity.z, 0.0f, 1e-5f);
       }},
      {"sphere of radius 2",
       ParticleSystemShapeType::Sphere,
       {},
       [](const Particle& p) {
         EXPECT_LE(p.position.Magnitude(), 2.0f + 1e-4f);
         EXPECT_NEAR(p.velocity.Magnitude(), 3.0f, 1e-4f);
         EXPECT_GT(Vector3::Dot(p.position, p.velocity), -1e-4f);  // outward
       }},
      {"cone of 30 degrees",
       ParticleSystemShapeType::Cone,
       {},
       [](const Particle& p) {
         EXPECT_FLOAT_EQ(p.position.z, 0.0f);
         EXPECT_LE(std::hypot(p.position.x, p.position.y), 2.0f + 1e-4f);
         EXPECT_LE(Vector3::Angle(p.velocity, {0, 0, 1}), 30.0f + 1e-3f);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleSystem* ps = Make([&](ParticleSystem& p) {
      p.Main().startSpeed = 3.0f;
      // Replaces the whole shape and so enables it again after Make turned it off. 2 is the radius
      // and 30 the cone angle in degrees.
      p.Shape() = {true, c.type, 2.0f, 30.0f, c.position, {}};
    });
    // Emits directly with no step after it, so the checks see positions and velocities as they
    // were at birth.
    ps->Emit(200);
    float spread = 0.0f;
    for (const Particle& p : Live(*ps)) {
      c.check(p);
      spread = std::max(spread, std::hypot(p.position.x, p.position.y));
    }
    // The checks above are mostly upper bounds, which particles all sitting at the centre would
    // meet too. At least one of the 200 must lie more than 1.5 from the axis.
    EXPECT_GT(spread, 1.5f);  // not all in one spot
    tw.world.DestroyImmediate(&ps->GetSceneObject());
  }
}

TEST_F(Particles, ASystemDeclaredInASceneFileKeepsItsSettings) {
  auto roots = tw.Build(R"({"objects": [{"name": "Confetti", "components": [{"type": "Platform::ParticleSystem",
    "main": {"duration": 1, "looping": false, "startLifetime": 3, "startSpeed": 0, "maxParticles": 40,
             "simulationSpace": "World", "playOnAwake": true},
    "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 30}]},
    "shape": {"shapeType": "Sphere", "radius": 0.5}}]}]})");
  // Settings that load with a logged error would make the checks below meaningless, so stop here.
  ASSERT_TRUE(tw.log.errors.empty());
  auto* ps = roots.at(0)->GetComponent<ParticleSystem>();
  EXPECT_EQ(ps->Main().simulationSpace, ParticleSystemSimulationSpace::World);
  EXPECT_EQ(ps->Shape().shapeType, ParticleSystemShapeType::Sphere);
  Step();
  // The burst at time 0 fires in the first frame, and its 30 particles fit under the maximum of
  // 40.
  EXPECT_EQ(ps->ParticleCount(), 30);
  // An unknown shape name must fail the load and not fall back to some default shape.
  EXPECT_THROW(tw.Build(R"({"objects": [{"name": "Bad", "components": [{"type": "Platform::ParticleSystem",
    "shape": {"shapeType": "Donut"}}]}]})"),
               LoadError);
}

}  // namespace

namespace {

// Each expected text is only a part of the message: the path of the offending field, then the
// value refused. Negative numbers are refused as well as huge ones.
TEST_F(Particles, SettingsThatWouldExhaustMemoryAreRefusedNamingTheField) {
  struct Case {
    const char* fields;
    const char* expected;
  } cases[] = {
      {R"("main": {"maxParticles": 2000000000})", "/components/0/main/maxParticles: 2000000000 is outside 0..100000"},
      {R"("main": {"maxParticles": -1})", "/main/maxParticles: -1 is outside"},
      {R"("emission": {"bursts": [{"count": 2000000000}]})", "/emission/bursts/0/count: 2000000000 is outside"},
      {R"("emission": {"bursts": [{"cycles": -5}]})", "/emission/bursts/0/cycles: -5 is outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    try {
      tw.Build(std::string(R"({"objects": [{"name": "P", "components": [{"type": "Platform::ParticleSystem", )") +
               c.fields + "}]}]}");
      // Reached only when Build returns without throwing, which means the bad value was let
      // through.
      ADD_FAILURE() << "accepted";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST_F(Particles, ABurstRepeatedBillionsOfTimesCostsOnlyWhatFitsInAFrame) {
  struct Case {
    float interval;
    int expectedAfterOneFrame;
  } cases[] = {
      {0.0f, 500},     // every repetition at once: capped at the maximum count
      {1e-9f, 500},    // billions inside the first frame: capped
      {0.05f, 3 * 2},  // 0, 0.05 and 0.1 fall in the first 0.125 s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    ParticleSystem* ps = Make([&](ParticleSystem& p) {
      p.Main().maxParticles = 500;
      p.Main().duration = 1e9f;
      // Two particles repeated 2000000000 times make 4000000000, more than a 32-bit int holds.
      // Walking through the repetitions one by one would also stall the frame, so the work has to
      // be bounded by the maximum count.
      p.Emission().bursts = {ParticleBurst{0.0f, 2, 2000000000, c.interval}};
    });
    Step();
    EXPECT_EQ(ps->ParticleCount(), c.expectedAfterOneFrame);
    tw.world.DestroyImmediate(&ps->GetSceneObject());
  }
}

}  // namespace
