// Quality steps and the automatic choice among them, fed with made-up frame times.
#include <gtest/gtest.h>

#include "platform/render/RenderQuality.h"

using namespace Platform;

namespace {

constexpr float kBudget = 1.0f / 60.0f;

// Feeds seconds of frames of one duration; returns how many times the step changed.
int Feed(AutoQuality& q, float seconds, float frameSeconds) {
  int changes = 0;
  for (float t = 0; t < seconds; t += frameSeconds) changes += q.AddFrame(frameSeconds) ? 1 : 0;
  return changes;
}

TEST(Quality, StepsAreNamedAndCheaperDownwards) {
  EXPECT_EQ(ParseQuality("low"), Quality::Low);
  EXPECT_EQ(ParseQuality("medium"), Quality::Medium);
  EXPECT_EQ(ParseQuality("high"), Quality::High);
  EXPECT_FALSE(ParseQuality("auto"));
  EXPECT_FALSE(ParseQuality("High"));
  const QualityLevel low = QualityLevelOf(Quality::Low), medium = QualityLevelOf(Quality::Medium),
                     high = QualityLevelOf(Quality::High);
  EXPECT_LE(low.msaaSamples, medium.msaaSamples);
  EXPECT_LE(medium.msaaSamples, high.msaaSamples);
  EXPECT_LT(low.shadowTaps, medium.shadowTaps);
  EXPECT_LT(medium.shadowTaps, high.shadowTaps);
  EXPECT_LT(low.resolutionScale, medium.resolutionScale);
  EXPECT_EQ(high.resolutionScale, 1.0f);
}

TEST(Quality, SlowFramesStepDownAfterTheSettlingTimeAndStopAtLow) {
  AutoQuality q;
  EXPECT_EQ(q.Current(), Quality::High);
  EXPECT_EQ(Feed(q, 0.4f, 0.1f), 0) << "the first frames (uploads, shader builds) are not judged";
  EXPECT_EQ(Feed(q, 20.0f, 0.1f), 2);
  EXPECT_EQ(q.Current(), Quality::Low);
  EXPECT_NEAR(q.LastMedianSeconds(), 0.1f, 1e-6f);
}

TEST(Quality, OneHitchIsNotAVerdict) {
  AutoQuality q;
  Feed(q, 1.0f, kBudget);
  for (int i = 0; i < 40; ++i) EXPECT_FALSE(q.AddFrame(i % 10 == 0 ? 0.2f : kBudget));
  EXPECT_EQ(q.Current(), Quality::High);
}

TEST(Quality, RoomStepsUpAndAStepThatDoesNotHoldIsTakenBackAndTriedLessOften) {
  AutoQuality q(AutoQuality::Settings{}, Quality::Low);
  // Plenty of room at low: up to medium within a couple of seconds.
  EXPECT_EQ(Feed(q, 1.8f, 0.006f), 1);
  EXPECT_EQ(q.Current(), Quality::Medium);
  // Medium is too slow: back to low, and the next try waits twice as long.
  EXPECT_EQ(Feed(q, 1.5f, 0.03f), 1);
  EXPECT_EQ(q.Current(), Quality::Low);
  EXPECT_EQ(Feed(q, 1.6f, 0.006f), 0) << "one second of room was enough before the failure";
  EXPECT_EQ(Feed(q, 1.2f, 0.006f), 1);
  EXPECT_EQ(q.Current(), Quality::Medium);
}

TEST(Quality, FramesThatFitWithoutVisibleRoomTryTheNextStepAfterAWhile) {
  // A display synchronised at 60 Hz: every frame takes the budget, whatever the work.
  AutoQuality q(AutoQuality::Settings{}, Quality::Medium);
  EXPECT_EQ(Feed(q, 7.0f, kBudget), 0);
  EXPECT_EQ(Feed(q, 3.0f, kBudget), 1);
  EXPECT_EQ(q.Current(), Quality::High);
  EXPECT_EQ(Feed(q, 30.0f, kBudget), 0) << "high fits: it stays";
}

TEST(Quality, AStepThatRanUnderThirtyFramesASecondIsNotTriedAgainWithoutRoom) {
  // Software GL: high at 20 fps, medium fits without room to spare.
  AutoQuality q;
  EXPECT_EQ(Feed(q, 1.5f, 0.05f), 1);
  EXPECT_EQ(q.Current(), Quality::Medium);
  EXPECT_EQ(Feed(q, 300.0f, 0.014f), 0) << "no stutter at high every few seconds";
  // Where medium shows room after all (a lighter scene, for long enough), high is tried again.
  EXPECT_EQ(Feed(q, 5.0f, 0.008f), 1);
  EXPECT_EQ(q.Current(), Quality::High);
}

TEST(Quality, AfterTheFirstSecondsTheStepChangesAtMostOnceAMinuteAndOnlyForALastingChange) {
  AutoQuality q;
  EXPECT_EQ(Feed(q, 12.0f, 0.014f), 0);  // high fits: the start is over
  // Frame times that swing between too slow and plenty of room (software GL) never settle a verdict.
  int changes = 0;
  for (int i = 0; i < 40; ++i) changes += Feed(q, 1.5f, i % 2 ? 0.03f : 0.005f);
  EXPECT_EQ(changes, 0);
  // A lasting slowdown steps down once, and another one within the minute waits for it.
  EXPECT_EQ(Feed(q, 6.0f, 0.03f), 1);
  EXPECT_EQ(q.Current(), Quality::Medium);
  EXPECT_EQ(Feed(q, 40.0f, 0.03f), 0) << "within a minute of the last change";
  EXPECT_EQ(Feed(q, 25.0f, 0.03f), 1);
  EXPECT_EQ(q.Current(), Quality::Low);
  // Twenty minutes of one steady frame time: at most one change a minute, here none.
  EXPECT_EQ(Feed(q, 1200.0f, 0.014f), 0);
}

}  // namespace
