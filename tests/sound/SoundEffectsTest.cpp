// Sound effects: channel choice by stopSame and earliest estimated end, refusals, start and end detection.
#include "sound/SoundFixture.h"

using Moxel::SoundManager;

namespace {

// Gives these tests their own suite name on top of the sound fixture. A frame there is 0.125 s, so
// frame counts below translate directly into time, and requests with no Frames() call between them
// fall at the same world time.
struct SoundEffects : TestSupport::SoundFixture {};

TEST_F(SoundEffects, TheManagerBuildsItsChannelsAsChildObjectsAndIsTheInstance) {
  Make(R"(, "seChannelCount": 3)");
  EXPECT_EQ(SoundManager::Instance(), sm);
  std::vector<std::string> names;
  for (auto* child : sm->GetTransform().Children()) {
    names.push_back(child->GetSceneObject().Name());
    EXPECT_NE(child->GetSceneObject().GetComponent<Platform::AudioSource>(), nullptr);
  }
  // The comparison fixes the order as well as the names: the two BGM channels come before the
  // effect channels, and each group is numbered from 0.
  EXPECT_EQ(names, (std::vector<std::string>{"BgmChannel0", "BgmChannel1", "SeChannel0", "SeChannel1", "SeChannel2"}));
  EXPECT_EQ(sm->SeChannelCount(), 3);

  Cache("a", 1.0f);
  sm->PlaySe("a");
  // The effect is still playing when its manager goes, so the teardown itself has to hand the clip
  // back. The one-entry list below also shows that it is handed back just once.
  tw.world.Destroy(&sm->GetSceneObject());
  Frames();
  EXPECT_EQ(SoundManager::Instance(), nullptr);
  EXPECT_EQ(loader->unloaded, std::vector<std::string>{"a"});
}

TEST_F(SoundEffects, EachWorldHasItsOwnInstance) {
  Make();
  {
    TestSupport::TestWorld other;
    Moxel::RegisterSound(other.world, other.types);
    auto* otherSm = other.Build(R"({"objects": [{"name": "Sound", "components": [{"type": "Moxel::SoundManager"}]}]})")
                        .at(0)
                        ->GetComponent<SoundManager>();
    other.world.MakeCurrent();
    EXPECT_EQ(SoundManager::Instance(), otherSm);
    tw.world.MakeCurrent();
    EXPECT_EQ(SoundManager::Instance(), sm);  // a manager made later in another world does not take over
  }
  // The second world and its manager are destroyed by now, and that must not disturb the instance
  // of the first world.
  tw.world.MakeCurrent();
  EXPECT_EQ(SoundManager::Instance(), sm);
}

TEST_F(SoundEffects, StopSameRestartsOnTheSameChannelOtherwiseASecondChannelPlays) {
  struct Case {
    bool stopSame;
    bool secondChannelBusy;
  } cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stopSame);
    Make();
    Cache("pop", 1.0f);
    sm->PlaySe("pop", 0, false, c.stopSame);
    // One frame would not do: the first update still reads position 0, and ActuallyStarted() turns
    // true in the second.
    Frames(2);
    ASSERT_TRUE(Se(0).ActuallyStarted());
    sm->PlaySe("pop", 0, false, c.stopSame);
    EXPECT_TRUE(Se(0).Playing());
    EXPECT_EQ(Se(0).ActuallyStarted(), !c.stopSame);  // restarted from the top, or left playing
    EXPECT_EQ(Se(1).Busy(), c.secondChannelBusy);
    // Load() of a cached name adds no reference of its own, so the count is the number of channels
    // holding the clip: 1 after a restart, 2 when both channels play it.
    EXPECT_EQ(sm->GetClipManager()->Load("pop")->ReferenceCount(), c.stopSame ? 1 : 2);
    // Removes the manager at once, so that the next case builds a new one in the same world. The
    // new manager has its own clip cache, which is why each case calls Cache() again.
    tw.world.DestroyImmediate(&sm->GetSceneObject());
  }
}

TEST_F(SoundEffects, WithAllChannelsBusyTheEarliestEstimatedEndIsReplaced) {
  Make();
  // Four clips fill the four default channels in order. No frame runs in between, so the estimated
  // ends of channels 0 to 3 lie 3, 1, 4 and 2 s ahead.
  const float lengths[] = {3.0f, 1.0f, 4.0f, 2.0f};
  for (int i = 0; i < 4; ++i) {
    Cache("s" + std::to_string(i), lengths[i]);
    sm->PlaySe("s" + std::to_string(i));
  }
  Cache("fifth", 5.0f);
  sm->PlaySe("fifth");
  EXPECT_EQ(NameOf(Se(1)), "fifth");  // s1 had the earliest end
  EXPECT_EQ(sm->GetClipManager()->Load("s1")->ReferenceCount(), 0);

  // A clip still loading when requested is expected to end at its request time, so it goes first.
  sm->PlaySe("slow");
  // With "fifth" on channel 1 the ends were 3, 5, 4 and 2 s ahead, so channel 3 went next. "slow"
  // was never cached, so its own end counts as now and "sixth" takes channel 3 again, not channel
  // 0 with its 3 s.
  EXPECT_EQ(NameOf(Se(3)), "slow");  // replaced s3 (2 s)
  Cache("sixth", 1.0f);
  sm->PlaySe("sixth");
  EXPECT_EQ(NameOf(Se(3)), "sixth");
  EXPECT_EQ(NameOf(Se(0)), "s0");
  EXPECT_EQ(NameOf(Se(2)), "s2");
}

TEST_F(SoundEffects, WithEveryChannelLoopingANewEffectIsDropped) {
  Make(R"(, "seChannelCount": 2)");
  Cache("hum", 1.0f);
  Cache("buzz", 1.0f);
  sm->PlaySe("hum", 0, true);
  sm->PlaySe("buzz", 0, true);
  Cache("pop", 1.0f);
  sm->PlaySe("pop");
  EXPECT_EQ(NameOf(Se(0)), "hum");
  EXPECT_EQ(NameOf(Se(1)), "buzz");
  // A looping channel reports the latest possible time as its end and is not given up for a new
  // effect. With both channels looping, "pop" has nowhere to go.
  EXPECT_EQ(Se(0).EstimatedEndTime(), SoundManager::Channel::LatestTime);
  sm->StopAllLoopSe();
  EXPECT_FALSE(Se(0).Busy());
  EXPECT_FALSE(Se(1).Busy());
}

TEST_F(SoundEffects, AOneShotIsHeardThenEndsAndFreesItsChannelAndClip) {
  Make();
  // Half a second is four frames, which the 1 + 1 + 2 frames below use up. The channel notices the
  // end in the fifth.
  Cache("ding", 0.5f);
  sm->PlaySe("ding");
  EXPECT_TRUE(Se(0).Playing());  // loaded, no delay: starts within the request
  Frames();                      // the source reports position 0 in this update, then advances
  EXPECT_FALSE(Se(0).ActuallyStarted());
  Frames();
  EXPECT_TRUE(Se(0).ActuallyStarted());
  Frames(2);  // the clip runs out during this frame's mix
  EXPECT_TRUE(Se(0).Playing());
  Frames();
  EXPECT_FALSE(Se(0).Busy());
  EXPECT_EQ(Se(0).GetClip(), nullptr);
  EXPECT_EQ(sm->GetClipManager()->Load("ding")->ReferenceCount(), 0);
}

TEST_F(SoundEffects, ADelayedEffectWaitsForItsDelayAndItsClip) {
  Make();
  // The last argument is the delay, here two frames long. The clip is not cached, so its load
  // stays pending until Complete(), and playback needs both the delay and the load to be over.
  sm->PlaySe("late", 0, false, true, 1.0f, 0.25f);
  EXPECT_TRUE(Se(0).PlayRequested());
  Frames(3);  // delay over, clip still loading
  EXPECT_FALSE(Se(0).Playing());
  EXPECT_TRUE(sm->IsClipLoading("late"));
  EXPECT_TRUE(sm->IsAnyClipLoading({"other", "late"}));
  loader->Complete("late", 1.0f);
  Frames();
  EXPECT_TRUE(Se(0).Playing());
  // "other" was never requested and counts as not loading, so the answer depends on "late" alone.
  EXPECT_FALSE(sm->IsAnyClipLoading(std::vector<std::string>{"other", "late"}));
}

TEST_F(SoundEffects, MutedOrSilentRequestsAreDroppedAndPlayingSoundsKeepPlaying) {
  Make(R"(, "seVolume": -30)");
  Cache("a", 1.0f);
  sm->PlaySe("a");
  ASSERT_TRUE(Se(0).Playing());
  struct Case {
    bool muted;
    float volume;
  } refused[] = {{true, 0.0f}, {false, -50.0f}, {false, -60.0f}};  // -30 - 50 = -80: at silence
  for (const Case& c : refused) {
    sm->Muted(c.muted);
    // stopSame is false so that an accepted request would show up on channel 1. With true it could
    // restart channel 0 and the check below would miss it.
    sm->PlaySe("a", c.volume, false, false);
    EXPECT_FALSE(Se(1).Busy()) << c.muted << " " << c.volume;
  }
  EXPECT_TRUE(Se(0).Playing());
  sm->Muted(false);
  // -30 - 49 = -79, just above the silence level, so this request is accepted.
  sm->PlaySe("a", -49.0f, false, false);
  EXPECT_TRUE(Se(1).Busy());
}

TEST_F(SoundEffects, StopSeFadesOnlyTheNamedChannelsAndStopAllSeCutsAtOnce) {
  Make();
  Cache("a", 4.0f);
  Cache("b", 4.0f);
  sm->PlaySe("a");
  sm->PlaySe("b");
  sm->StopSe("a", 0.5f);
  // Half of the 0.5 s fade: the channel is much quieter but still playing. The next two frames
  // finish the fade and free it.
  Frames(2);
  EXPECT_TRUE(Se(0).Playing());
  EXPECT_LT(Se(0).FadedVolume(), -30.0f);
  Frames(2);
  EXPECT_FALSE(Se(0).Busy());
  EXPECT_TRUE(Se(1).Playing());
  sm->StopAllSe();
  EXPECT_FALSE(Se(1).Busy());
}

TEST_F(SoundEffects, AFailedClipLeavesTheChannelSilentLogsOnceAndIsRefusedAfterwards) {
  Make();
  sm->PlaySe("Se/missing");
  loader->Fail("Se/missing");
  Frames();
  EXPECT_FALSE(Se(0).Busy());
  EXPECT_EQ(NameOf(Se(0)), "Se/missing");  // still held until the channel's next request
  sm->PlaySe("Se/missing");
  Frames(3);
  EXPECT_FALSE(Se(1).Busy());
  // An assertion rather than an expectation, because the next check reads errors[0]. The size of 1
  // shows that the repeated request logged nothing more.
  ASSERT_EQ(tw.log.errors.size(), 1u);
  EXPECT_EQ(tw.log.errors[0], "can't load asset name=Se/missing");
  Cache("ok", 1.0f);
  sm->PlaySe("ok");
  EXPECT_TRUE(Se(0).Playing());  // the idle channel is reused
}

TEST_F(SoundEffects, AClipShorterThanAFrameStillFreesItsChannel) {
  Make();
  // The clip is ten samples long and runs out within the first frame's mix, so the channel has to
  // detect the end without having seen the position move.
  Cache("tick", 0.01f);
  sm->PlaySe("tick");
  Frames(2);
  EXPECT_FALSE(Se(0).Busy());
}

TEST_F(SoundEffects, AClipUnloadedUnderAPlayingChannelEndsItSafely) {
  Make();
  Cache("a", 2.0f);
  sm->PlaySe("a");
  Frames();
  sm->GetClipManager()->TryUnload("a");  // the channel's own reference: count 0, unloaded
  EXPECT_EQ(sm->GetClipManager()->Count(), 0);
  Frames();
  EXPECT_FALSE(Se(0).Busy());
  // The fake loader still knows the length given to Cache(), so this load needs no Complete().
  sm->PlaySe("a");  // loads again; starts once the load completes in the next update
  Frames();
  EXPECT_TRUE(Se(0).Playing());
}

}  // namespace
