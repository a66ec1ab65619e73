/*
 * Checks how flow assets notify their listeners: a channel passes on later raises, while a value
 * also delivers what it holds at subscription and stays silent when a write changes nothing. The
 * first tests load fixture assets, subscribe lambdas that append to local lists and compare those
 * lists with the expected order of calls. The later ones write their own asset files, step the
 * world so that the watch picks up edits, and check when a new initial value replaces the live
 * one. BoundValueReload repeats this through a scene component, including a file whose value has
 * the wrong type.
 */
#include <memory>

#include "FlowFixture.h"
#include "game/flow/GameEvents.h"
#include "game/flow/ReactiveValue.h"
#include "platform/resources/HotReload.h"
#include "support/TempFolder.h"

using namespace Game;
using FlowTest::FlowFixture;
using FlowTest::Recorder;

namespace {

using ChannelsAndValues = FlowFixture;

TEST_F(ChannelsAndValues, AValueDeliversItsCurrentValueOnSubscribeButAChannelOnlyLaterRaises) {
  auto* seven = Load<IntValue>("Assets/Seven");
  auto* flag = Load<BoolEventBroadcaster>("Assets/Flag");
  std::vector<int> ints;
  std::vector<bool> bools;
  auto a = seven->Subscribe([&](const int& v) { ints.push_back(v); });
  auto b = flag->Subscribe([&](const bool& v) { bools.push_back(v); });
  EXPECT_EQ(ints, (std::vector<int>{7}));
  EXPECT_TRUE(bools.empty());
  flag->Raise(true);
  EXPECT_EQ(bools, (std::vector<bool>{true}));
  a.Dispose();
  // A second Dispose on the same subscription must be harmless, so the repetition is deliberate.
  a.Dispose();
  b.Dispose();
  flag->Raise(false);
  seven->SetValue(8);
  // The list still holds the 7 from subscribing: neither the 8 nor the later false reaches a
  // disposed listener.
  EXPECT_EQ(ints, (std::vector<int>{7}));
  EXPECT_EQ(bools, (std::vector<bool>{true}));
}

TEST_F(ChannelsAndValues, WritingTheCurrentValueNotifiesNobodyButForcingNotifiesEverybody) {
  auto* score = Load<IntValue>("Assets/Score");
  int calls = 0;
  auto s1 = score->Subscribe([&](const int&) { ++calls; });
  auto s2 = score->Subscribe([&](const int&) { ++calls; });
  // Each Subscribe has already delivered the current value once, so the counter restarts here to
  // count writes alone.
  calls = 0;
  score->SetValue(0);
  EXPECT_EQ(calls, 0);
  score->SetValueAndForceNotify(0);
  // Two listeners give two calls for the forced write of an unchanged 0; the real change to 3 adds
  // two more and makes 4.
  EXPECT_EQ(calls, 2);
  score->SetValue(3);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(score->Value(), 3);
}

// S2 writes 0 whenever it hears more than 100: the nested notification reaches everybody first, then
// the outer one goes on to S3 with the value it started with.
TEST_F(ChannelsAndValues, AWriteInsideANotificationIsDeliveredToAllBeforeTheOuterOneContinues) {
  auto* score = Load<IntValue>("Assets/Score");
  std::vector<std::string> heard;
  auto s1 = score->Subscribe([&](const int& v) { heard.push_back("S1 " + std::to_string(v)); });
  auto s2 = score->Subscribe([&](const int& v) {
    heard.push_back("S2 " + std::to_string(v));
    if (v > 100) score->SetValue(0);
  });
  auto s3 = score->Subscribe([&](const int& v) { heard.push_back("S3 " + std::to_string(v)); });
  // Drops the lines the three subscriptions produced on their own, leaving just the effect of the
  // write below.
  heard.clear();
  score->SetValue(150);
  // 150 reaches S1 and S2, S2 writes 0, and that write runs through S1, S2 and S3 before
  // returning. The outer loop then hands S3 its original 150, so the last line heard is older than
  // the stored value, which is 0.
  EXPECT_EQ(heard, (std::vector<std::string>{"S1 150", "S2 150", "S1 0", "S2 0", "S3 0", "S3 150"}));
  EXPECT_EQ(score->Value(), 0);
}

TEST_F(ChannelsAndValues, ChannelSubscribersRunInSubscriptionOrderAndAFailureStopsTheRest) {
  auto* flag = Load<BoolEventBroadcaster>("Assets/Flag");
  std::vector<int> order;
  auto a = flag->Subscribe([&](const bool&) { order.push_back(1); });
  auto b = flag->Subscribe([&](const bool&) {
    order.push_back(2);
    throw std::runtime_error("listener failed");
  });
  auto c = flag->Subscribe([&](const bool&) { order.push_back(3); });
  // The exception of a listener travels out through Raise to the caller, and the third listener is
  // not reached.
  EXPECT_THROW(flag->Raise(true), std::runtime_error);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  b.Dispose();
  flag->Raise(true);
  // With the throwing listener gone, the second raise adds 1 and 3, which shows that the failure
  // left the other subscriptions intact.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 3}));
}

// The reset on enable is the ordinary write: a listener already there hears it only if it changes.
TEST_F(ChannelsAndValues, EnablingAValueAppliesItsInitialValueThroughTheOrdinaryWrite) {
  auto* seven = Load<IntValue>("Assets/Seven");
  std::vector<int> heard;
  auto s = seven->Subscribe([&](const int& v) { heard.push_back(v); });
  // The value is already 7, so this first enable is silent. After the write of 1 the second enable
  // really changes it back, which gives 7, 1, 7.
  seven->OnEnable();
  seven->SetValue(1);
  seven->OnEnable();
  EXPECT_EQ(heard, (std::vector<int>{7, 1, 7}));
}

TEST(ReactiveValueReload, AValueStillAtItsStartFollowsANewInitialValueAndOneThePlayChangedKeepsItsOwn) {
  TestSupport::TempFolder dir;
  dir.Write("Assets/Lives.asset.json", R"({"type": "Game::IntValue", "initialValue": 3})");
  dir.Write("Assets/Score.asset.json", R"({"type": "Game::IntValue", "initialValue": 3})");
  TestSupport::TestWorld tw(dir.Path());
  Game::RegisterFlow(tw.world, tw.types);
  tw.world.Get<Platform::HotReload>()->Watch(Platform::CreateFileWatchPoll(dir.Path(), 0));
  auto* lives = tw.Res().Load<IntValue>("Assets/Lives");
  auto* score = tw.Res().Load<IntValue>("Assets/Score");
  // Moves Score off its initial 3, so the reload must treat it as changed by play, whereas Lives
  // stays at its start.
  score->SetValue(10);
  std::vector<int> heard;
  auto s = lives->Subscribe([&](const int& v) { heard.push_back(v); });
  dir.Write("Assets/Lives.asset.json", R"({"type": "Game::IntValue", "initialValue": 5})");
  dir.Write("Assets/Score.asset.json", R"({"type": "Game::IntValue", "initialValue": 5})");
  tw.Step();
  EXPECT_EQ(heard, (std::vector<int>{3, 5})) << "subscribers hear the change";
  EXPECT_EQ(score->Value(), 10);
  dir.Write("Assets/Lives.asset.json", R"({"type": "Game::IntValue", "initialValue": 4})");
  tw.Step();
  // Lives went from 3 to 5 by reload and not by play, so it still counts as untouched and follows
  // the file again to 4.
  EXPECT_EQ(lives->Value(), 4) << "still where the file last started it";
  s.Dispose();
}

// A folder of its own for the fixture's resources, made before the world that reads it.
struct ReloadFolder {
  TestSupport::TempFolder dir;
  ReloadFolder() { dir.Write("Assets/Lives.asset.json", R"({"type": "Game::IntValue", "initialValue": 3})"); }
};

// Base classes are constructed in the order listed, so ReloadFolder must come first: the
// constructor passes dir.Path() to FlowFixture, and with the bases swapped dir would not exist
// yet.
class BoundValueReload : public ReloadFolder, public FlowFixture {
 protected:
  BoundValueReload() : FlowFixture(dir.Path()) {
    tw.world.Get<Platform::HotReload>()->Watch(Platform::CreateFileWatchPoll(dir.Path(), 0));
  }
  /// Writes the file, runs a frame and returns the error lines of that frame.
  std::vector<std::string> Change(const std::string& json) {
    dir.Write("Assets/Lives.asset.json", json);
    // Errors gathered earlier are dropped before the step, so the returned lines belong to this
    // change alone.
    tw.log.errors.clear();
    tw.Step();
    return tw.log.errors;
  }
};

TEST_F(BoundValueReload, ABoundValueFollowsItsFileKeepsTheLastGoodOneWhileBrokenAndReloadsWhenFixed) {
  auto* lives = Load<IntValue>("Assets/Lives");
  BuildOne(R"({"name": "L", "components": [{"type": "Test::Recorder"}, {"type": "Game::IntEventSubscriber",
      "eventSource": {"asset": "Assets/Lives"},
      "response": [{"target": {"object": "L", "component": "Test::Recorder"}, "method": "OnInt"}]}]})");
  using Lines = std::vector<std::string>;
  EXPECT_EQ(Change(R"({"type": "Game::IntValue", "initialValue": 5})"), Lines{});
  // The 3 was delivered when the component subscribed during the build, the 5 by the reload.
  EXPECT_EQ(Recorder::lines, (Lines{"L 3", "L 5"}));
  EXPECT_TRUE(tw.log.HasInfo("reloaded resources/Assets/Lives.asset.json"));

  EXPECT_EQ(Change(R"({"type": "Game::IntValue", "initialValue": "five"})"),
            Lines{"resources/Assets/Lives.asset.json: /initialValue: expected an integer, got a string"});
  tw.log.errors.clear();
  // A frame without a new write: the broken file must not be reported again.
  tw.Step();
  EXPECT_EQ(tw.log.errors, Lines{}) << "one line per change, not per frame";
  EXPECT_EQ(lives->Value(), 5);
  EXPECT_EQ(Recorder::lines.size(), 2u) << "the subscriber heard nothing of the broken file";

  EXPECT_EQ(Change(R"({"type": "Game::IntValue", "initialValue": 4})"), Lines{});
  EXPECT_EQ(lives->Value(), 4);
  EXPECT_EQ(Recorder::lines, (Lines{"L 3", "L 5", "L 4"}));
  // A reload updates the loaded asset in place, so pointers and subscriptions taken before it
  // remain valid.
  EXPECT_EQ(Load<IntValue>("Assets/Lives"), lives) << "the same asset throughout";
}

}  // namespace
