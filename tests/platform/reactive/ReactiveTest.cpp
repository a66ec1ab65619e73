/*
 * Exercises push-based streams: sources call their observers synchronously, Disposable handles end
 * subscriptions, and operators pass values along a chain. The observers append to a log, so the
 * tests compare the exact order of calls, including writes, subscriptions and disposals made in
 * the middle of a notification. Time enters only through ManualScheduler, whose clock moves when a
 * test calls Advance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/reactive/Subject.h"

using namespace Platform;

namespace {

using Log = std::vector<std::string>;

// A scheduler the test advances by hand.
class ManualScheduler : public IScheduler {
 public:
  Disposable Schedule(float delaySeconds, std::function<void()> action) override {
    auto entry = std::make_shared<Entry>(Entry{now + delaySeconds, std::move(action)});
    entries.push_back(entry);
    // The handle shares the entry with the list. Cancelling only empties the action; the entry
    // itself is dropped by the next Advance.
    return Disposable([entry] { entry->action = nullptr; });
  }
  void Advance(float seconds) {
    now += seconds;
    // Work on a copy, because an action may schedule more entries and so change the list while the
    // loop runs.
    auto due = entries;
    std::erase_if(entries, [&](auto& e) { return e->due <= now || !e->action; });
    // The action is emptied before it is called, so it runs once at most. Testing it here also
    // skips an entry that an earlier action in this loop has cancelled.
    for (auto& e : due)
      if (e->due <= now && e->action) std::exchange(e->action, nullptr)();
  }
  struct Entry {
    float due;
    std::function<void()> action;
  };
  float now = 0;
  std::vector<std::shared_ptr<Entry>> entries;
};

TEST(ReactivePropertyTest, AWriteInsideANotificationReachesEveryoneBeforeTheOuterOneContinues) {
  ReactiveProperty<int> value(0);
  Log log;
  CompositeDisposable subs;
  subs.Add(value.Subscribe([&](const int& v) { log.push_back("S1:" + std::to_string(v)); }));
  subs.Add(value.Subscribe([&](const int& v) {
    log.push_back("S2:" + std::to_string(v));
    if (v > 100) value.SetValue(0);
  }));
  subs.Add(value.Subscribe([&](const int& v) { log.push_back("S3:" + std::to_string(v)); }));
  // Each Subscribe has already logged the current 0; drop those entries.
  log.clear();
  value.SetValue(150);
  // S2 writes 0 while 150 is still being delivered, so all three hear 0 before S3 gets its 150. S3
  // therefore hears the older value last, although the property already holds 0.
  EXPECT_EQ(log, (Log{"S1:150", "S2:150", "S1:0", "S2:0", "S3:0", "S3:150"}));
  EXPECT_EQ(value.Value(), 0);
}

TEST(ReactivePropertyTest, EqualWritesNotifyNobodyUnlessForced) {
  ReactiveProperty<int> value(5);
  int calls = 0, last = -1;
  Disposable d = value.Subscribe([&](const int& v) {
    ++calls;
    last = v;
  });
  EXPECT_EQ(calls, 1);  // the current value on subscribing
  EXPECT_EQ(last, 5);
  value.SetValue(5);
  EXPECT_EQ(calls, 1);
  value.SetValueAndForceNotify(5);
  EXPECT_EQ(calls, 2);
  value.SetValue(6);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(last, 6);
}

TEST(SubjectTest, DisposingIsIdempotentAndSafeDuringANotification) {
  Subject<int> s;
  Log log;
  // Declared ahead of the first observer, whose lambda refers to it, and assigned further down.
  Disposable second;
  Disposable first = s.Subscribe([&](const int& v) {
    log.push_back("A" + std::to_string(v));
    second.Dispose();  // the later observer is not called in this notification any more
    first.Dispose();   // nor this one again
  });
  second = s.Subscribe([&](const int& v) { log.push_back("B" + std::to_string(v)); });
  Disposable third = s.Subscribe([&](const int& v) {
    log.push_back("C" + std::to_string(v));
    s.Subscribe([&](const int& w) { log.push_back("D" + std::to_string(w)); });  // joins from the next value on
  });
  s.OnNext(1);
  s.OnNext(2);
  EXPECT_EQ(log, (Log{"A1", "C1", "C2", "D2"}));
  first.Dispose();
  second.Dispose();
  EXPECT_TRUE(first.IsDisposed());
  // C is left, plus one D from each of the two notifications. Dropping the handle that Subscribe
  // returned did not end those D subscriptions.
  EXPECT_EQ(s.ObserverCount(), 3u);
}

TEST(SubjectTest, ASubscriptionMayOutliveItsSubject) {
  Disposable d;
  {
    Subject<int> s;
    d = s.Subscribe([](const int&) {});
  }
  d.Dispose();
  CompositeDisposable c;
  c.Dispose();
  int late = 0;
  c.Add(Disposable([&] { ++late; }));  // added after disposal: disposed at once
  EXPECT_EQ(late, 1);
}

TEST(BehaviorSubjectTest, ReplaysTheLastValue) {
  BehaviorSubject<std::string> s("first");
  s.OnNext("second");
  std::string got;
  Disposable d = s.Subscribe([&](const std::string& v) { got = v; });
  EXPECT_EQ(got, "second");
}

TEST(OperatorTest, WhereSelectAndBufferShapeTheStream) {
  Subject<int> s;
  Subject<bool> boundary;
  std::vector<std::vector<std::string>> batches;
  Disposable d = s.AsObservable()
                     .Where([](const int& v) { return v % 2 == 0; })
                     .Select([](const int& v) { return std::to_string(v * 10); })
                     .Buffer(boundary.AsObservable())
                     .Subscribe([&](const std::vector<std::string>& b) { batches.push_back(b); });
  // Only 2 and 4 pass the filter, giving "20" and "40".
  for (int i = 1; i <= 5; ++i) s.OnNext(i);
  boundary.OnNext(true);
  boundary.OnNext(true);  // an empty batch is still a batch
  // This leaves "60" waiting in the buffer; disposal discards it, so no third batch appears.
  s.OnNext(6);
  d.Dispose();
  boundary.OnNext(true);
  EXPECT_EQ(batches, (std::vector<std::vector<std::string>>{{"20", "40"}, {}}));
  // One Dispose at the end of the chain must release both the source and the boundary.
  EXPECT_EQ(s.ObserverCount(), 0u);
  EXPECT_EQ(boundary.ObserverCount(), 0u);
}

TEST(OperatorTest, DebounceEmitsTheLastValueOfEachBurst) {
  ManualScheduler sched;
  Subject<int> s;
  std::vector<int> got;
  Disposable d = s.AsObservable().Debounce(1.0f, sched).Subscribe([&](const int& v) { got.push_back(v); });
  s.OnNext(1);
  sched.Advance(0.5f);
  // Arriving at 0.5, this restarts the one-second wait, which now ends at 1.5. Nothing is out at
  // 1.4; at 1.6 the 2 is emitted and the 1 is lost.
  s.OnNext(2);
  sched.Advance(0.9f);
  EXPECT_TRUE(got.empty());
  sched.Advance(0.2f);
  EXPECT_EQ(got, std::vector<int>{2});
  s.OnNext(3);
  d.Dispose();
  sched.Advance(5.0f);
  EXPECT_EQ(got, std::vector<int>{2});
}

}  // namespace
