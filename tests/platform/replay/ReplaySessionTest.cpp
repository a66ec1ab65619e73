// A recorded play plays back frame for frame; a play that goes another way is stopped where it parts.
#include <gtest/gtest.h>

#include "ReplayFixture.h"
#include "platform/replay/ReplaySession.h"
#include "platform/replay/StateHash.h"

using namespace Platform;
using ReplayTests::KeyEvent;
using ReplayTests::PointerEvent;
using ReplayTests::ReplayWorld;
using Type = InputEvent::Type;

namespace {

/// Frames of play fed through queued events (as a bot or the window would), keyed by recorded frame.
void Play(ReplayWorld& w, ReplayRecorder& recorder, int frames) {
  // Counting from 1 makes f equal to the recorded frame number, provided the recorder was created
  // just before.
  for (int f = 1; f <= frames; ++f) {
    Input& in = w.world.GetInput();
    if (f == 2) in.Queue(KeyEvent(Type::KeyDown, Platform::Key::RightArrow));
    // Each press makes both walkers draw a new speed, so from frame 10 on the state depends on the
    // random generator.
    if (f == 10 || f == 70) in.Queue(PointerEvent(Type::PointerDown, 100, 100));
    if (f == 11 || f == 71) in.Queue(PointerEvent(Type::PointerUp, 100, 100));
    // The same place again: the recorder keeps no move that changes nothing.
    if (f >= 20 && f < 30) in.Queue(PointerEvent(Type::PointerMove, 50, 60));
    if (f == 150) in.Queue(KeyEvent(Type::KeyUp, Platform::Key::RightArrow));
    // Events must be queued before the step that is to consume them, and the recorder looks at the
    // world after the step.
    w.Step();
    recorder.AfterFrame();
  }
}

Replay Record(int framesBefore, int frames) {
  ReplayWorld w;
  w.world.GetRandom().Seed(9);
  // No input arrives in these frames, so the walkers neither move nor draw random numbers. The
  // world still matches a fresh one when recording starts.
  w.Step(framesBefore);  // what the process did before the recording began
  Replay header;
  header.build = "test";
  ReplayRecorder recorder(w.world, header);
  Play(w, recorder, frames);
  return recorder.Finish();
}

// Plain copies, since the world and the player are gone when PlayBack returns.
struct Outcome {
  ReplayPlayer::Status status;
  std::string mismatch;
  size_t matched;
};

Outcome PlayBack(const Replay& replay, const std::function<void(ReplayWorld&)>& tamper = {}) {
  ReplayWorld w;
  // The same seed as in Record. The player does not restore it, as the case with another seed
  // below shows.
  w.world.GetRandom().Seed(9);
  // Tampering comes before the player is created, so the play differs from its first frame.
  if (tamper) tamper(w);
  ReplayPlayer player(w.world, replay);
  w.world.GetInput().SetBackend(&player);
  // The margin of 5 frames ends the loop even if the player never reaches a verdict; the status is
  // then still Running and the caller's check fails.
  while (player.GetStatus() == ReplayPlayer::Status::Running && player.Frames() < replay.EndFrame() + 5) {
    w.Step();
    player.AfterFrame();
  }
  return {player.GetStatus(), player.Mismatch(), player.CheckpointsMatched()};
}

TEST(ReplaySession, ARecordedPlayMatchesEveryCheckpointFromFrameOneOfTheRecording) {
  const Replay replay = Record(/*framesBefore=*/25, 200);
  ASSERT_EQ(replay.EndFrame(), 200u);
  ASSERT_EQ(replay.checkpoints.size(), 4u) << "frames 60, 120, 180 and the end";
  // The key press queued at f == 2 must be recorded as frame 2, not as 27 with the 25 earlier
  // frames added.
  EXPECT_EQ(replay.events.front().first, 2u) << "frames count from the start of the recording";
  // Ten moves are queued in frames 20 to 29. The first goes from 100,100 to 50,60 and is kept.
  size_t moves = 0;
  for (const auto& [frame, e] : replay.events) moves += e.type == Type::PointerMove;
  EXPECT_EQ(moves, 1u) << "nine of the ten moves to the same place change nothing";

  // The replaying world has run no frames before: frame numbers of the file are its own.
  const Outcome out = PlayBack(replay);
  EXPECT_EQ(out.status, ReplayPlayer::Status::Matched) << out.mismatch;
  EXPECT_EQ(out.matched, 4u);
}

TEST(ReplaySession, APlayThatPartsIsStoppedNamingTheFrameAndTheObject) {
  const Replay replay = Record(0, 200);
  struct Case {
    const char* what;
    std::function<void(ReplayWorld&)> tamper;
    const char* mismatch;
  };
  // With speed 1.25 in place of 1.5 the second walker falls behind in frames 2 to 9, by 8 * 0.25 /
  // 60, about 0.033. The press at frame 10 gives it the recorded speed again but the gap stays, so
  // its placement is what differs. Another seed shows first at Legs[0], the first walker to draw.
  // An added object is itself named as the difference.
  const Case cases[] = {
      {"a field", [](ReplayWorld& w) { w.SecondWalker()->speed = 1.25f; },
       "frame 60: the state differs at Street/Legs[1] (placement and activity)"},
      {"another seed", [](ReplayWorld& w) { w.world.GetRandom().Seed(10); },
       "frame 60: the state differs at Street/Legs[0] (placement and activity)"},
      {"an object more", [](ReplayWorld& w) { w.world.CreateObject("Stray"); },
       "frame 60: the state differs at Stray (placement and activity)"},
  };
  for (const Case& c : cases) {
    const Outcome out = PlayBack(replay, c.tamper);
    EXPECT_EQ(out.status, ReplayPlayer::Status::Mismatched) << c.what;
    EXPECT_EQ(out.mismatch, c.mismatch) << c.what;
    // The play parts before frame 60, the first checkpoint, so none can have matched.
    EXPECT_EQ(out.matched, 0u) << c.what;
  }
}

// The hashes alone let a damaged recording pass: a flipped entry or count must stop it too.
TEST(ReplaySession, ARecordingWhoseEntriesDoNotMatchItsStateIsStopped) {
  const Replay good = Record(0, 200);
  // The damage below touches entries 0 and 1 of this checkpoint.
  ASSERT_GE(good.checkpoints[0].changed.size(), 2u);
  struct Case {
    const char* what;
    std::function<void(Replay&)> damage;
    const char* mismatch;
  };
  // These change the recorded entries or their count but leave the checkpoint's overall hash
  // alone. A player that compared just that hash would report a match. The second case damages
  // checkpoint 1, hence frame 120.
  const Case cases[] = {
      {"an entry's hash", [](Replay& r) { r.checkpoints[0].changed[1].second ^= 0x10; },
       "frame 60: the state differs at "},
      {"the count of entries", [](Replay& r) { r.checkpoints[1].entryCount += 1; },
       "frame 120: the state differs: the recording has "},
      {"a changed entry moved",
       [](Replay& r) {
         auto& c = r.checkpoints[0].changed;
         std::swap(c[0].second, c[1].second);
       },
       "frame 60: the state differs at "},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that damage does not add up.
    Replay damaged = good;
    c.damage(damaged);
    const Outcome out = PlayBack(damaged);
    EXPECT_EQ(out.status, ReplayPlayer::Status::Mismatched) << c.what;
    EXPECT_EQ(out.mismatch.rfind(c.mismatch, 0), 0u) << c.what << ": " << out.mismatch;
    // The message must put the blame on the recording, since the play itself went as recorded.
    EXPECT_NE(out.mismatch.find("the state hash matches: the recording is damaged"), std::string::npos) << c.what;
  }
}

TEST(ReplaySession, TheFocusLossReleaseIsRecordedAndPlayedBack) {
  ReplayWorld w;
  w.world.GetRandom().Seed(9);
  ReplayRecorder recorder(w.world, Replay{});
  w.world.GetInput().Queue(KeyEvent(Type::KeyDown, Platform::Key::RightArrow));
  w.world.GetInput().Queue(PointerEvent(Type::PointerDown, 5, 5, 1));
  w.Step();
  // Nothing is queued by hand for the second frame: the two releases come from ReleaseAll. They
  // have to be in the recording, or the arrow key would stay held during playback.
  w.world.GetInput().ReleaseAll();
  w.Step();
  const Replay& replay = recorder.Finish();
  ASSERT_EQ(replay.events.size(), 4u);
  EXPECT_EQ(replay.events[2].first, 2u);
  EXPECT_EQ(replay.events[2].second.type, Type::KeyUp);
  EXPECT_EQ(replay.events[3].second.type, Type::PointerUp);
  // The release carries the button that was held, 1, and not the default 0.
  EXPECT_EQ(replay.events[3].second.button, 1);
  EXPECT_EQ(PlayBack(replay).status, ReplayPlayer::Status::Matched);
}

}  // namespace

namespace {

// The device the game met (here the network going away) is set up again before the same frame.
TEST(ReplaySession, DeviceChangesAreRecordedAndAppliedBeforeTheirFrame) {
  ReplayWorld w;
  Replay header;
  header.build = "test";
  // The starting value equals what the sampler first returns, so no change is recorded until the
  // network drops.
  header.device.network = 2;
  ReplayRecorder recorder(w.world, header);
  int network = 2;
  recorder.SetDeviceSampler([&] {
    Replay::Device d;
    d.network = network;
    // Differs from the header, where vibration is not set, to show that the sampler's value is not
    // taken over into the recorded change.
    d.vibration = true;  // vibration stays what the start offered
    return d;
  });
  for (int f = 1; f <= 90; ++f) {
    // Set before the step, so the change belongs to frame 40 itself.
    if (f == 40) network = 0;
    w.Step();
    recorder.AfterFrame();
  }
  const Replay replay = recorder.Finish();
  // The sampler reports 0 for the 51 frames from 40 to 90, but one change is recorded: a device
  // equal to the previous one adds nothing.
  ASSERT_EQ(replay.deviceChanges.size(), 1u);
  EXPECT_EQ(replay.deviceChanges[0].first, 40u);
  EXPECT_EQ(replay.deviceChanges[0].second.network, 0);
  EXPECT_FALSE(replay.deviceChanges[0].second.vibration);

  ReplayWorld again;
  ReplayPlayer player(again.world, replay);
  std::vector<std::pair<uint64_t, int>> applied;
  // Notes the player's frame number at the moment of the call. The expected pair 40, 0 shows that
  // the change arrives in its own frame, and that the starting device does not come through this
  // callback.
  player.SetDeviceApplier([&](const Replay::Device& d) { applied.emplace_back(player.Frames(), d.network); });
  again.world.GetInput().SetBackend(&player);
  while (player.GetStatus() == ReplayPlayer::Status::Running) {
    again.Step();
    player.AfterFrame();
  }
  EXPECT_EQ(player.GetStatus(), ReplayPlayer::Status::Matched) << player.Mismatch();
  EXPECT_EQ(applied, (std::vector<std::pair<uint64_t, int>>{{40, 0}}));
}

}  // namespace
