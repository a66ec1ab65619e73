/*
 * Tests coroutine tasks that wait for game time, and the scheduler behind them. World::Frame
 * drives everything: a task runs inline up to its first wait, and later frames resume it. Tests
 * step frames of 0.1 s and compare lists of "what@frame", so both the order and the frame of each
 * resumption are fixed. Further tests cover failures that nobody awaits, tasks ended along with
 * their component or world, and the use of the task system as a scheduler for Debounce.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/World.h"
#include "platform/log/LogCapture.h"
#include "platform/reactive/Subject.h"
#include "platform/task/TaskModule.h"
#include "platform/tween/TweenModule.h"

using namespace Platform;

namespace {

constexpr float kDt = 0.1f;

struct TaskFixture : ::testing::Test {
  std::vector<std::string> events;
  std::unique_ptr<World> world = std::make_unique<World>();
  // Declared after world so that it is destroyed before it, and optional so that a test can
  // release it early. log refers into it and must not be used after a reset.
  std::optional<LogCapture> capture{std::in_place, world->GetLog()};
  LogCapture& log = *capture;
  Tasks& tasks = RegisterTasks(*world);

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Frame(kDt);
  }
  void Mark(const std::string& what) { events.push_back(what + "@" + std::to_string(world->FrameNumber())); }
};

// Records the frame phase in which tasks resume, relative to Update.
class UpdateProbe : public Behaviour {
 public:
  std::vector<std::string>* events = nullptr;
  void Update() override { events->push_back("Update@" + std::to_string(GetWorld().FrameNumber())); }
};

TEST_F(TaskFixture, WaitsResumeAtTheirPhaseOfTheFrame) {
  world->CreateObject("probe")->AddComponent<UpdateProbe>()->events = &events;
  // The captures of a coroutine lambda live in the lambda object, not in the coroutine frame, so
  // body has to be a named local that outlives its tasks and not a temporary.
  auto body = [this]() -> Task {
    Mark("start");
    co_await NextFrame();
    Mark("next");
    co_await EndOfFrame();
    Mark("end");
    co_await Delay(250);  // 0.25 s of scaled time: three frames of 0.1 s
    Mark("delay");
  };
  body().Forget();
  Step(5);
  std::vector<std::string> expected = {"start@0",  "Update@1", "next@1",  "end@1",   "Update@2",
                                       "Update@3", "Update@4", "delay@4", "Update@5"};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(tasks.RunningCount(), 0u);
}

// At half speed a frame of 0.1 s adds 50 ms, so 100 ms take 2 frames and 1000 ms take 20. A delay
// of 0 still waits for frame 1.
TEST_F(TaskFixture, DelaysCountScaledTimeAndNeverEndInTheFrameTheyStart) {
  world->GetTime().SetTimeScale(0.5f);
  auto body = [this](double ms) -> Task {
    co_await Delay(ms);
    Mark("after " + std::to_string(static_cast<int>(ms)));
  };
  body(0).Forget();
  body(100).Forget();   // 0.1 s at half speed: two frames
  body(1000).Forget();  // twenty frames
  Step(25);
  std::vector<std::string> expected = {"after 0@1", "after 100@2", "after 1000@20"};
  EXPECT_EQ(events, expected);
}

// The second child starts in frame 1, the same frame in which the first ends, because the parent
// goes straight on. Its exception surfaces at the co_await in frame 2; once caught there, it must
// not be logged as well.
TEST_F(TaskFixture, AwaitedTasksRunInlineAndPassFailuresToTheAwaiter) {
  auto child = [this](bool fail) -> Task {
    Mark("child");
    co_await NextFrame();
    if (fail) throw std::runtime_error("child broke");
    Mark("child done");
  };
  auto parent = [this, child]() -> Task {
    co_await child(false);
    Mark("parent");
    try {
      co_await child(true);
    } catch (const std::runtime_error& e) {
      Mark(std::string("caught ") + e.what());
    }
  };
  parent().Forget();
  Step(3);
  std::vector<std::string> expected = {"child@0", "child done@1", "parent@1", "child@1", "caught child broke@2"};
  EXPECT_EQ(events, expected);
  EXPECT_TRUE(log.errors.empty());
}

#if !PLATFORM_TASK_SYMMETRIC_TRANSFER
// A parent awaiting many children that end without waiting must not grow the stack with each one. (With
// symmetric transfer that is the compiler's tail calls, which unoptimised builds do not make.)
TEST_F(TaskFixture, AwaitingManyTasksThatEndAtOnceRunsInConstantStack) {
  auto child = [](int& n) -> Task {
    ++n;
    co_return;
  };
  int count = 0;
  auto parent = [&]() -> Task {
    for (int i = 0; i < 200000; ++i) co_await child(count);
    co_await NextFrame();
    Mark("after");
  };
  parent().Forget();
  // The count is complete before any frame has run, so the children ended inside Forget.
  EXPECT_EQ(count, 200000);
  Step();
  EXPECT_EQ(events, std::vector<std::string>{"after@1"});
}
#endif

TEST_F(TaskFixture, UnobservedFailuresGoToTheHandler) {
  auto failing = []() -> Task {
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  failing().Forget();
  Step(2);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("boom"), std::string::npos);

  std::vector<std::string> seen;
  // A handler set here replaces the default logging: the error count stays at 1 after the second
  // failure.
  tasks.SetFailureHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(std::move(e));
    } catch (const std::exception& ex) {
      seen.push_back(ex.what());
    }
  });
  failing().Forget();
  Step(2);
  EXPECT_EQ(seen, std::vector<std::string>{"boom"});
  EXPECT_EQ(log.errors.size(), 1u);
}

// Holds an object whose destructor tells the test its coroutine frame was freed.
struct FrameSentinel {
  bool* freed;
  ~FrameSentinel() { *freed = true; }
};

TEST_F(TaskFixture, DestroyingTheWorldFreesSuspendedTasksWithoutResumingThem) {
  bool freed = false, resumed = false;
  auto body = [&]() -> Task {
    // Lives across the co_await and so in the coroutine frame; its destructor runs only when that
    // frame is destroyed.
    FrameSentinel sentinel{&freed};
    co_await Delay(10000);
    resumed = true;
  };
  body().Forget();
  auto endless = [&]() -> Task {
    for (;;) co_await EndOfFrame();
  };
  endless().Forget();
  Step(2);
  EXPECT_EQ(tasks.RunningCount(), 2u);
  capture.reset();  // the capture must not outlive the world's log
  world.reset();
  EXPECT_TRUE(freed);
  EXPECT_FALSE(resumed);
}

class Effect : public Behaviour {
 public:
  int* steps = nullptr;
  // Passing the component ties the task to it, which is what keeps Run from using steps after the
  // object is gone.
  void Play() { Run().Forget(*this); }

 private:
  Task Run() {
    co_await Delay(100);
    ++*steps;  // touches the component: must never run after it is gone
    co_await Delay(500);
    ++*steps;
  }
};

// Without the tie the second increment would come about five frames after the first, well within
// the ten stepped after Destroy. Stopping this way is no failure, so nothing is logged.
TEST_F(TaskFixture, ATaskTiedToAComponentStopsWhenItsObjectIsDestroyed) {
  int steps = 0;
  SceneObject* obj = world->CreateObject("effect");
  auto* effect = obj->AddComponent<Effect>();
  effect->steps = &steps;
  effect->Play();
  Step(2);
  EXPECT_EQ(steps, 1);
  world->Destroy(obj);
  Step(10);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(tasks.RunningCount(), 0u);
  EXPECT_TRUE(log.errors.empty());
}

TEST_F(TaskFixture, DebounceEmitsTheLastValueAfterAQuietPeriod) {
  Subject<int> source;
  std::vector<std::string> got;
  IScheduler* scheduler = world->Get<IScheduler>();
  ASSERT_EQ(scheduler, static_cast<IScheduler*>(&tasks));
  Disposable d = source.AsObservable().Debounce(0.25f, *scheduler).Subscribe([&](const int& v) {
    got.push_back(std::to_string(v) + "@" + std::to_string(world->FrameNumber()));
  });
  // The 1 is replaced after 0.1 s, before its 0.25 s are over. The 2 arrives in frame 1 and needs
  // three more frames, as 0.2 s is too short, which gives 2@4.
  source.OnNext(1);
  Step(1);
  source.OnNext(2);  // restarts the quiet period
  Step(5);
  source.OnNext(3);
  d.Dispose();  // a pending value is dropped with the subscription
  Step(5);
  EXPECT_EQ(got, std::vector<std::string>{"2@4"});
}

TEST_F(TaskFixture, ScheduledActionsCanBeCancelledAndMayScheduleAgain) {
  int runs = 0;
  Disposable cancelled = tasks.Schedule(0.0f, [&] { runs += 100; });
  // Captures itself by reference in order to schedule again, so it must outlive the runs. A zero
  // delay set from within a run waits for a later frame: one step gives 1, not 3.
  std::function<void()> again = [&] {
    if (++runs < 3) tasks.Schedule(0.0f, again);
  };
  tasks.Schedule(0.0f, again);
  cancelled.Dispose();
  cancelled.Dispose();
  Step(1);
  EXPECT_EQ(runs, 1);
  Step(5);
  EXPECT_EQ(runs, 3);
}

// bare has no task system, and ran staying false shows that calling body() only creates the task;
// Forget is what starts it.
TEST_F(TaskFixture, StartingWithoutATaskSystemIsReportedAndDoesNotRun) {
  World bare;
  LogCapture bareLog(bare.GetLog());
  bool ran = false;
  auto body = [&]() -> Task {
    ran = true;
    co_return;
  };
  body().Forget(bare);
  EXPECT_FALSE(ran);
  EXPECT_EQ(bareLog.errors.size(), 1u);
}

}  // namespace
