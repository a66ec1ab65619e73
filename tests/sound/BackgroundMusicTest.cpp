// Background music: switching with fade-out, overlap and gaps, ignoreSame, stops and reservations.
#include "sound/SoundFixture.h"

using Moxel::SoundManager;

namespace {

struct BackgroundMusic : TestSupport::SoundFixture {
  void SetUp() override {
    SoundFixture::SetUp();
    Make();
    for (const char* name : {"a", "b", "c"}) Cache(name, 8.0f);
    Cache("short", 0.5f);
  }
};

TEST_F(BackgroundMusic, WithNothingPlayingANewPieceStartsAtOnce) {
  sm->PlayBgm("a");
  EXPECT_TRUE(Bgm(0).Playing());
  EXPECT_TRUE(sm->BgmPlaying());
  EXPECT_TRUE(sm->BgmLooping());
  ASSERT_NE(sm->BgmName(), nullptr);
  EXPECT_EQ(*sm->BgmName(), "a");
  EXPECT_FLOAT_EQ(Gain(Bgm(0)), 1.0f);
}

TEST_F(BackgroundMusic, ASwitchFadesTheOldPieceOutAndStartsTheNewOneAsItFallsSilent) {
  sm->PlayBgm("a");
  Frames(2);
  sm->PlayBgm("b");  // defaults: 0.5 s fade-out, no overlap, no fade-in
  EXPECT_TRUE(Bgm(1).PlayRequested());
  Frames();
  EXPECT_NEAR(Gain(Bgm(0)), SoundManager::FromDecibel(-20.0f), 1e-6);  // -80 dB over 0.5 s, linear in dB
  Frames(3);
  EXPECT_FALSE(Bgm(0).Busy());  // reached silence at 0.5 s
  EXPECT_FALSE(Bgm(1).Playing());
  Frames();  // the delay is seen to be over in the next update
  EXPECT_TRUE(Bgm(1).Playing());
  EXPECT_FLOAT_EQ(Gain(Bgm(1)), 1.0f);
  EXPECT_EQ(*sm->BgmName(), "b");
}

TEST_F(BackgroundMusic, OverlapStartsTheNewPieceEarlierAndAFadeInRisesToItsLevel) {
  sm->PlayBgm("a");
  sm->PlayBgm("b", 0.0f, true, 0.5f, 0.25f, 0.25f);  // starts 0.25 s after the call
  Frames(2);
  EXPECT_FALSE(Bgm(1).Playing());
  Frames();
  EXPECT_TRUE(Bgm(1).Playing());
  EXPECT_TRUE(Bgm(0).Playing());                  // both heard together
  EXPECT_FLOAT_EQ(Bgm(1).FadedVolume(), -40.0f);  // the fade runs from the update that starts it
  Frames();
  EXPECT_FLOAT_EQ(Bgm(1).FadedVolume(), 0.0f);  // ends at its base level
  EXPECT_EQ(Bgm(1).FadeSpeed(), 0.0f);
}

TEST_F(BackgroundMusic, AFadeStaysAtOrBelowFullScaleForAPieceAbove0Db) {
  sm->PlayBgm("a", 6.0f);  // no fade: heard at its own level
  EXPECT_FLOAT_EQ(Bgm(0).FadedVolume(), 6.0f);
  sm->StopBgm(4.0f);
  Frames();
  EXPECT_FLOAT_EQ(Bgm(0).FadedVolume(), 0.0f);  // 6 - 86/4 * 0.125 = 3.3 dB, held at 0 dB
  Frames();
  EXPECT_FLOAT_EQ(Bgm(0).FadedVolume(), -2.6875f);

  sm->PlayBgm("b", 6.0f, true, 0.0f, 0.25f);  // fades in at 86 / 0.25 dB per second
  Frames(3);
  EXPECT_FLOAT_EQ(Bgm(1).FadedVolume(), 0.0f);
}

TEST_F(BackgroundMusic, TheSamePieceIsIgnoredUntilStopBgmEmptiesTheCurrentChannel) {
  sm->PlayBgm("a");
  Frames(2);
  sm->PlayBgm("a");
  EXPECT_EQ(sm->NextBgmChannelIndex(), 1);
  EXPECT_TRUE(Bgm(0).ActuallyStarted());  // untouched
  sm->StopBgm();
  EXPECT_EQ(sm->BgmName(), nullptr);
  EXPECT_FALSE(sm->BgmPlaying() && sm->BgmLooping());
  sm->PlayBgm("a");  // goes to the fading channel: cut off, restarted without delay
  EXPECT_TRUE(Bgm(0).Playing());
  EXPECT_FALSE(Bgm(0).ActuallyStarted());
  EXPECT_EQ(Bgm(0).FadeSpeed(), 0.0f);
  EXPECT_EQ(*sm->BgmName(), "a");
}

TEST_F(BackgroundMusic, ANegativeOverlapLeavesAGapEvenWithNothingPlaying) {
  sm->PlayBgm("a", 0.0f, true, 0.5f, 0.0f, -0.25f);
  Frames(2);
  EXPECT_FALSE(Bgm(0).Playing());
  Frames();
  EXPECT_TRUE(Bgm(0).Playing());
}

TEST_F(BackgroundMusic, AReservationBehindAOneShotStartsRightAfterItEnds) {
  sm->PlayBgm("short", 0.0f, false);
  sm->ReserveBgm("b");
  EXPECT_TRUE(Bgm(1).Paused());
  EXPECT_EQ(*sm->BgmName(), "b");
  Frames(5);  // the 0.5 s piece has ended and its channel is idle
  EXPECT_FALSE(Bgm(0).Busy());
  EXPECT_FALSE(Bgm(1).Paused());
  EXPECT_FALSE(Bgm(1).Playing());
  Frames();
  EXPECT_TRUE(Bgm(1).Playing());
}

TEST_F(BackgroundMusic, AReservationBehindALoopWaitsUntilThatLoopIsStopped) {
  sm->PlayBgm("a");
  sm->ReserveBgm("b");
  Frames(40);
  EXPECT_TRUE(Bgm(1).Paused());
  sm->StopBgm();
  EXPECT_TRUE(Bgm(0).Playing());
  Frames(4);  // faded out over 0.5 s
  EXPECT_FALSE(Bgm(0).Busy());
  Frames();
  EXPECT_TRUE(Bgm(1).Playing());
  EXPECT_EQ(*sm->BgmName(), "b");
}

TEST_F(BackgroundMusic, WithNothingPlayingAReservationStartsAtTheSecondUpdate) {
  sm->ReserveBgm("b");
  Frames();
  EXPECT_FALSE(Bgm(0).Playing());
  Frames();
  EXPECT_TRUE(Bgm(0).Playing());
}

TEST_F(BackgroundMusic, ANewSwitchReplacesAPendingReservation) {
  sm->PlayBgm("a");
  sm->ReserveBgm("b");
  sm->PlayBgm("c");
  EXPECT_FALSE(Bgm(1).Busy() && NameOf(Bgm(1)) == "b");
  EXPECT_EQ(sm->GetClipManager()->Load("b")->ReferenceCount(), 0);
  Frames(5);
  EXPECT_EQ(*sm->BgmName(), "c");
  EXPECT_TRUE(sm->BgmPlaying());
  EXPECT_FALSE(Bgm(0).Busy());
}

TEST_F(BackgroundMusic, APieceSwitchedAwayFromBeforeItStartsNeverPlays) {
  sm->PlayBgm("slow");  // still loading
  sm->PlayBgm("a");
  EXPECT_TRUE(Bgm(1).Playing());  // nothing was heard, so no fade-out to wait for
  loader->Complete("slow", 8.0f);
  Frames(10);
  EXPECT_FALSE(Bgm(0).Busy());
}

TEST_F(BackgroundMusic, StopAllFadesMusicOverHalfASecondButCutsEffects) {
  sm->PlayBgm("a");
  sm->PlaySe("b");
  sm->StopAll();
  EXPECT_FALSE(Se(0).Busy());
  Frames(3);
  EXPECT_TRUE(Bgm(0).Playing());
  Frames();
  EXPECT_FALSE(Bgm(0).Busy());
}

TEST_F(BackgroundMusic, AStopWithNoFadeWhileTimeStandsStillStopsOnceTimeMoves) {
  sm->PlayBgm("a");
  sm->StopBgm(0.0f);
  tw.world.GetTime().SetTimeScale(0.0f);
  Frames(3);
  EXPECT_TRUE(Bgm(0).Playing());
  EXPECT_FLOAT_EQ(Gain(Bgm(0)), 1.0f);  // no NaN reached the source
  tw.world.GetTime().SetTimeScale(1.0f);
  Frames();
  EXPECT_FALSE(Bgm(0).Busy());
}

}  // namespace
