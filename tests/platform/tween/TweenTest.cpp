/*
 * Checks the easing curves and the tweens that animate a scale or a float over frames of a fixed
 * 0.1 s. A fixture builds a world with tasks and tweens registered, and each tween moves on only
 * when Step runs a frame. The tests follow a tween through its possible ends: completed, replaced
 * by a newer one, killed, its target destroyed, or the whole world gone. They tell completion
 * apart from merely being done, since the callback and the value a task awaits depend on that
 * difference.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/log/LogCapture.h"
#include "platform/task/TaskModule.h"
#include "platform/tween/TweenModule.h"

using namespace Platform;

namespace {

// Durations below are picked against this step: a 0.4 s tween is half-way after 2 frames and
// complete after 4.
constexpr float kDt = 0.1f;

// With u = t - 1, OutBack is 1 + 2.70158 u^3 + 1.70158 u^2, so t = 0.5 gives about 1.0877. The
// last two cases show that t is clamped to 0..1.
TEST(EaseTest, CurvesStartAtZeroEndAtOneAndHaveTheirShape) {
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::OutBack, 0.5f, 1.0f + 2.70158f * -0.125f + 1.70158f * 0.25f},
      {Ease::OutBack, -1.0f, 0.0f},
      {Ease::OutBack, 2.0f, 1.0f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6f) << static_cast<int>(c.ease) << " " << c.t;
  for (Ease e : {Ease::Linear, Ease::OutCubic, Ease::OutBack}) {
    // The ends are compared exactly, because the scale tests below expect the resting value back
    // without rounding error.
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
  }
  // The standard overshoot peaks about 10% above the end.
  float peak = 0;
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.0f));
  EXPECT_NEAR(peak, 1.1f, 0.005f);
}

// Members are built in this order and destroyed in reverse, so the capture goes before the world
// whose log it uses. The reference log is valid only while capture holds a value.
struct TweenFixture : ::testing::Test {
  std::unique_ptr<World> world = std::make_unique<World>();
  std::optional<LogCapture> capture{std::in_place, world->GetLog()};
  LogCapture& log = *capture;
  Tasks& tasks = RegisterTasks(*world);
  Tweens& tweens = RegisterTweens(*world);
  SceneObject* obj = world->CreateObject("target");
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Frame(kDt);
  }
};

TEST_F(TweenFixture, ScaleEasesFromTheGivenValueBackToTheCurrentOne) {
  Transform& t = obj->GetTransform();
  t.SetLocalScale({2, 2, 2});
  int completions = 0;
  // The current scale becomes the end value, so the scale of 2 has to be set before this call.
  Tween tw = tweens.ScaleFrom(t, {0, 0, 0}, 0.4f, Ease::Linear);
  tw.OnComplete([&] { ++completions; });
  EXPECT_EQ(t.LocalScale(), (Vector3{0, 0, 0}));  // applied at once, no frame at the old scale
  Step(2);
  EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-5f);
  EXPECT_FALSE(tw.IsDone());
  Step(2);
  EXPECT_EQ(t.LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_TRUE(tw.IsCompleted());
  EXPECT_EQ(completions, 1);
  Step(2);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  int late = 0;
  tw.OnComplete([&] { ++late; });  // observed after the end: runs at once
  EXPECT_EQ(late, 1);
}

TEST_F(TweenFixture, ANewerScaleTweenReplacesTheOlderAndKeepsItsRestScale) {
  Transform& t = obj->GetTransform();
  bool firstCompleted = false;
  Tween first = tweens.ScaleFrom(t, {0, 0, 0}, 1.0f, Ease::Linear);
  first.OnComplete([&] { firstCompleted = true; });
  Step(5);  // half-way: scale 0.5
  // The scale is 0.5 at this moment, yet the new tween ends at 1: it takes over the end value of
  // the tween it replaces.
  Tween second = tweens.ScaleFrom(t, {0.2f, 0.2f, 0.2f}, 0.2f, Ease::OutCubic);
  EXPECT_TRUE(first.IsDone());
  // One second is also longer than the first tween had left, so its callback would have shown up
  // by now.
  Step(10);
  EXPECT_FALSE(firstCompleted);
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_EQ(t.LocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(TweenFixture, FinishedTweensLeaveNothingBehindForTheNextOnes) {
  Transform& t = obj->GetTransform();
  Transform& other = world->CreateObject("other")->GetTransform();
  int firstCalls = 0;
  Tween kept = tweens.ScaleFrom(t, {0, 0, 0}, 0.1f, Ease::Linear);
  kept.OnComplete([&] { ++firstCalls; });
  tweens.ScaleFrom(other, {3, 3, 3}, 0.1f, Ease::Linear).OnComplete([&] { ++firstCalls; });  // handle dropped
  Step(2);
  EXPECT_EQ(firstCalls, 2);

  // More new tweens than there are finished or ready states, so every kind of state is handed out.
  std::vector<Tween> next;
  int nextCalls = 0;
  for (int i = 0; i < 12; ++i) {
    // Each tween gets its own object, since a second scale tween on the same transform would
    // replace the first.
    next.push_back(tweens.ScaleFrom(world->CreateObject("n")->GetTransform(), {2, 2, 2}, 0.3f, Ease::Linear));
    next.back().OnComplete([&] { ++nextCalls; });
  }
  for (const Tween& n : next) EXPECT_FALSE(n.IsDone());
  EXPECT_TRUE(kept.IsCompleted());  // a held handle keeps its own tween
  Step(2);
  EXPECT_EQ(nextCalls, 0);
  EXPECT_EQ(t.LocalScale(), (Vector3{1, 1, 1}));  // old targets are left alone
  EXPECT_EQ(other.LocalScale(), (Vector3{1, 1, 1}));
  Step(2);
  EXPECT_EQ(nextCalls, 12);
  EXPECT_EQ(firstCalls, 2);  // old callbacks do not run again
}

// Stands in for a UI image with an opacity property.
class Fader : public Behaviour {
 public:
  float alpha = 1.0f;
};

TEST_F(TweenFixture, AFloatTweenStopsQuietlyWhenItsTargetDies) {
  auto* fader = obj->AddComponent<Fader>();
  bool completed = false;
  Tween tw = tweens.FloatFrom(
      *fader, [fader] { return fader->alpha; }, [fader](float a) { fader->alpha = a; }, 0.0f, 1.0f, Ease::OutBack);
  tw.OnComplete([&] { completed = true; });
  Step(3);
  EXPECT_GT(fader->alpha, 0.0f);
  EXPECT_LT(fader->alpha, 1.1f);
  world->DestroyImmediate(obj);
  // Two seconds run well past the 1 s tween. The lambdas hold a raw pointer to the destroyed
  // fader, so the tween must not call them again.
  Step(20);
  EXPECT_TRUE(tw.IsDone());
  EXPECT_FALSE(tw.IsCompleted());
  EXPECT_FALSE(completed);
  EXPECT_TRUE(log.errors.empty());
}

TEST_F(TweenFixture, TasksAwaitTweensAndLearnHowTheyEnded) {
  auto* fader = obj->AddComponent<Fader>();
  std::vector<std::string> events;
  auto fade = [&](float to) {
    return tweens.FloatTo(
        *fader, [fader] { return fader->alpha; }, [fader](float a) { fader->alpha = a; }, to, 0.3f, Ease::Linear);
  };
  auto body = [&]() -> Task {
    bool ended = co_await fade(0.0f);
    events.push_back("fade out " + std::to_string(ended) + "@" + std::to_string(world->FrameNumber()));
    Tween killed = fade(1.0f);
    killed.Kill();
    // The kill happens in frame 3 and the awaiting task goes on in frame 4, with false as the
    // result.
    ended = co_await killed;
    events.push_back("killed " + std::to_string(ended) + "@" + std::to_string(world->FrameNumber()));
  };
  body().Forget();
  Step(6);
  std::vector<std::string> expected = {"fade out 1@3", "killed 0@4"};
  EXPECT_EQ(events, expected);
  // The second fade was killed before it could move alpha away from 0.
  EXPECT_FLOAT_EQ(fader->alpha, 0.0f);
}

TEST_F(TweenFixture, AWorldDestroyedWhileATaskAwaitsATweenEndsCleanly) {
  bool resumed = false;
  auto body = [&]() -> Task {
    co_await tweens.ScaleFrom(obj->GetTransform(), {0, 0, 0}, 10.0f, Ease::OutBack);
    resumed = true;
  };
  body().Forget();
  Step(2);
  capture.reset();  // the capture must not outlive the world's log
  world.reset();
  EXPECT_FALSE(resumed);
}

}  // namespace
