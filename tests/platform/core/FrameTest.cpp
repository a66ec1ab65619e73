/*
 * Drives a World frame by frame and compares what its hooks, phases and clock report with exact
 * expectations. Probe systems and behaviours push a string or a flag when the world calls them, so
 * the order of the log is the order of the calls. The fixture owns both the log and the world, and
 * the probes write into it by reference or pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"

using namespace Platform;

namespace {

using Events = std::vector<std::string>;

class PhaseProbe : public System {
 public:
  explicit PhaseProbe(Events& e) : events(e) {}
  void RunPhase(FramePhase phase, float) override {
    // Indexed by the numeric value of the phase, which is not the order of running: PlatformEvents
    // stands last here but comes first in a frame. A change to the enum's order has to be repeated
    // in this table.
    static const char* names[] = {"FixedStep", "UpdatePhase", "Tasks",      "Tweens",        "Animation",
                                  "AfterLate", "Render",      "EndOfFrame", "PlatformEvents"};
    events.push_back(names[static_cast<int>(phase)]);
  }
  Events& events;
};

class Hooks : public Behaviour {
 public:
  Events* events = nullptr;
  void Start() override { events->push_back("Start"); }
  void FixedUpdate() override { events->push_back("FixedUpdate"); }
  void Update() override { events->push_back("Update"); }
  void LateUpdate() override { events->push_back("LateUpdate"); }
  void OnDestroy() override { events->push_back("OnDestroy"); }
};

struct FrameFixture : ::testing::Test {
  Events events;
  World world;
};

TEST_F(FrameFixture, PhasesRunInTheDocumentedOrder) {
  world.AddSystem(std::make_unique<PhaseProbe>(events));
  SceneObject* o = world.CreateObject("o");
  // The hooks write through the events pointer without a null check, so it is set while the object
  // is still inactive.
  o->SetActive(false);
  o->AddComponent<Hooks>()->events = &events;
  o->SetActive(true);
  // Destroy only queues the object: it still gets its whole frame, and OnDestroy comes last, after
  // EndOfFrame.
  world.Destroy(o);
  world.Frame(0.02f);  // exactly one fixed step at the default 0.02 s
  Events expected = {"PlatformEvents", "Start",     "FixedUpdate", "FixedStep", "Update", "UpdatePhase", "Tasks",
                     "Tweens",         "Animation", "LateUpdate",  "AfterLate", "Render", "EndOfFrame",  "OnDestroy"};
  EXPECT_EQ(events, expected);
}

TEST_F(FrameFixture, FixedStepsFollowScaledTime) {
  // Time left over from one frame counts in the next. Two frames of 0.05 s give 2 steps with 0.01
  // s left, then 0.06 s gives 3. The 5 s stall is cut to 0.333 s, which holds 16 whole steps of
  // 0.02 s.
  struct Case {
    float timeScale;
    std::vector<float> frames;
    std::vector<int> stepsPerFrame;
  } cases[] = {
      {1.0f, {0.02f, 0.02f, 0.02f}, {1, 1, 1}},
      {1.0f, {0.01f, 0.01f, 0.01f, 0.01f}, {0, 1, 0, 1}},
      {1.0f, {0.05f, 0.05f}, {2, 3}},
      {2.0f, {0.02f}, {2}},
      {0.0f, {0.02f, 0.02f}, {0, 0}},
      {1.0f, {5.0f}, {16}},  // a stall is clamped to the maximum delta (1/3 s)
  };
  for (const auto& c : cases) {
    // A new world for each case, so that no leftover time from the case before adds a step.
    World w;
    int steps = 0;
    struct Counter : System {
      int* steps;
      explicit Counter(int* s) : steps(s) {}
      void RunPhase(FramePhase phase, float dt) override {
        if (phase == FramePhase::FixedStep) {
          ++*steps;
          // The time scale changes how many steps run, not their length: at scale 2 the step is
          // still 0.02 s.
          EXPECT_FLOAT_EQ(dt, 0.02f);
        }
      }
    };
    w.AddSystem(std::make_unique<Counter>(&steps));
    w.GetTime().SetTimeScale(c.timeScale);
    std::vector<int> got;
    for (float dt : c.frames) {
      steps = 0;
      w.Frame(dt);
      got.push_back(steps);
    }
    EXPECT_EQ(got, c.stepsPerFrame) << "time scale " << c.timeScale << ", first dt " << c.frames[0];
  }
}

TEST_F(FrameFixture, TimeScaleScalesDeltaButNotUnscaledTime) {
  Time& t = world.GetTime();
  t.SetTimeScale(0.5f);
  world.Frame(0.1f);
  world.Frame(0.1f);
  EXPECT_FLOAT_EQ(t.DeltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(t.UnscaledDeltaTime(), 0.1f);
  // Two frames of 0.1 s at half speed: 0.05 + 0.05 = 0.1 s scaled, against 0.2 s unscaled.
  EXPECT_NEAR(t.TimeSinceStart(), 0.1, 1e-6);
  EXPECT_NEAR(t.UnscaledTimeSinceStart(), 0.2, 1e-6);
  EXPECT_EQ(world.FrameNumber(), 2u);
  t.SetTimeScale(-1.0f);
  EXPECT_EQ(t.TimeScale(), 0.0f);
}

TEST_F(FrameFixture, PauseReachesRunningComponentsAndSystems) {
  struct PauseProbe : Behaviour {
    std::vector<bool> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p); }
  };
  auto* running = world.CreateObject("a")->AddComponent<PauseProbe>();
  SceneObject* off = world.CreateObject("b");
  auto* inactive = off->AddComponent<PauseProbe>();
  off->SetActive(false);
  world.SetApplicationPaused(true);
  // Repeating the current state is no change, so the running component sees one true and one
  // false.
  world.SetApplicationPaused(true);
  world.SetApplicationPaused(false);
  EXPECT_EQ(running->seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(inactive->seen.empty());
}

}  // namespace
