// SDK events posted from other threads reach their handlers on the frame loop, in order, at the frame's
// platform-events point.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/ads/AdPlatformModule.h"
#include "platform/ads/AdsDesktop.h"
#include "support/FakeAdSdk.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// Member order matters, since members are initialised in the order declared: the world comes
// first, the fakes are built on it, and only then is the SDK looked up and dereferenced.
class AdSdkEvents : public ::testing::Test {
 protected:
  TestSupport::TestWorld tw;
  TestSupport::FakeAds fakes{tw.world};
  AdMediationSdk& sdk = *tw.world.Get<AdMediationSdk>();
};

// Runs a posting thread against a stepping frame loop and checks that nothing is lost, doubled,
// reordered or handled on the wrong thread. Each event carries its index as the error code, so
// codes must end up as 0, 1, 2 up to 1999.
TEST_F(AdSdkEvents, EventsFromAnotherThreadArriveInOrderOnTheFrameLoop) {
  constexpr int kEvents = 2000;
  const std::thread::id frameLoop = std::this_thread::get_id();
  std::vector<int> codes;
  // Stays true once set, so a single stray call is remembered. It and codes are plain variables
  // without a lock, which relies on the handler running on the frame loop's thread, the very thing
  // under test.
  bool offThread = false;
  Disposable d = sdk.Interstitial().onLoadFailed.Subscribe([&](const AdErrorInfo& e) {
    offThread = offThread || std::this_thread::get_id() != frameLoop;
    codes.push_back(e.errorCode);
  });
  // Shared by both threads, hence atomic. It is set after the last Post, so when the loop sees it
  // every event has been posted.
  std::atomic<bool> done{false};
  std::thread bridge([&] {
    for (int i = 0; i < kEvents; ++i)
      sdk.Post(AdSdkEvent::Unit(AdSdkEvent::Kind::LoadFailed, AdFormat::Interstitial, "unit", i));
    done = true;
  });
  // Frames run while the other thread posts; each frame takes what has arrived so far.
  while (!done) tw.Step();
  bridge.join();
  // Events posted after the last frame in the loop took its batch are still queued. With the
  // thread joined no more can come, so one further frame must empty the queue.
  tw.Step();
  d.Dispose();
  // Checked with ASSERT because the loop below indexes codes up to kEvents.
  ASSERT_EQ(codes.size(), static_cast<size_t>(kEvents));
  for (int i = 0; i < kEvents; ++i) ASSERT_EQ(codes[static_cast<size_t>(i)], i);
  EXPECT_FALSE(offThread);
  EXPECT_EQ(sdk.PendingEventCount(), 0u);
}

TEST_F(AdSdkEvents, NothingIsDeliveredInsideThePostAndEachKindReachesItsOwnHandler) {
  std::vector<std::string> seen;
  CompositeDisposable d;
  d.Add(sdk.OnSdkInitialized().Subscribe(
      [&](const AdSdkConfiguration& c) { seen.push_back(std::string("init ") + ToString(c.consentDialogState)); }));
  d.Add(
      sdk.Interstitial().onDisplayed.Subscribe([&](const AdInfo& i) { seen.push_back("i displayed " + i.adUnitId); }));
  d.Add(sdk.Rewarded().onHidden.Subscribe([&](const AdInfo& i) { seen.push_back("r hidden " + i.adUnitId); }));
  d.Add(sdk.Rewarded().onReceivedReward.Subscribe([&](const AdRewardInfo& r) {
    seen.push_back("r reward " + r.reward.label + " " + std::to_string(r.reward.amount));
  }));
  // Four kinds with four different handlers, each writing its own prefix, so a misrouted event
  // would show in the text. The reward is posted before the hide, and must arrive before it.
  sdk.Post(AdSdkEvent::Initialized({ConsentDialogState::Applies}));
  sdk.Post(AdSdkEvent::Unit(AdSdkEvent::Kind::Displayed, AdFormat::Interstitial, "i1"));
  sdk.Post(AdSdkEvent::Reward("r1", {"coins", 5}));
  sdk.Post(AdSdkEvent::Unit(AdSdkEvent::Kind::Hidden, AdFormat::Rewarded, "r1"));
  // Post only queues: the handlers run in the step that follows, not inside the call.
  EXPECT_TRUE(seen.empty());
  tw.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"init Applies", "i displayed i1", "r reward coins 5", "r hidden r1"}));
}

TEST_F(AdSdkEvents, AHandlerThatPostsWaitsForTheNextFrameAndAFailingOneIsReported) {
  int hidden = 0;
  CompositeDisposable d;
  d.Add(sdk.Interstitial().onDisplayed.Subscribe([&](const AdInfo&) {
    // Posts before throwing, so this event is already queued when the handler fails.
    sdk.Post(AdSdkEvent::Unit(AdSdkEvent::Kind::Hidden, AdFormat::Interstitial, "u"));
    throw std::runtime_error("handler broke");
  }));
  d.Add(sdk.Interstitial().onHidden.Subscribe([&](const AdInfo&) { ++hidden; }));
  sdk.Post(AdSdkEvent::Unit(AdSdkEvent::Kind::Displayed, AdFormat::Interstitial, "u"));
  sdk.Post(AdSdkEvent::Unit(AdSdkEvent::Kind::Hidden, AdFormat::Interstitial, "u"));
  // The first frame delivers Displayed, whose handler posts and throws, and then the Hidden queued
  // behind it, so hidden is 1. The Hidden posted by the handler arrives in the second frame and
  // makes it 2.
  tw.Step();
  EXPECT_EQ(hidden, 1) << "the event after the failing handler is still delivered; the posted one waits";
  ASSERT_EQ(tw.log.errors.size(), 1u);
  EXPECT_NE(tw.log.errors[0].find("handler broke"), std::string::npos);
  tw.Step();
  EXPECT_EQ(hidden, 2);
}

TEST(DesktopAdSdk, TakesTheKeySaysOnceThatAdsAreNotAvailableAndNeverInitialises) {
  TestSupport::TestWorld tw;
  RegisterAdPlatform(tw.world);
  auto* sdk = tw.world.Get<AdMediationSdk>();
  ASSERT_NE(dynamic_cast<DesktopAdMediationSdk*>(sdk), nullptr);
  ASSERT_NE(tw.world.Get<AttributionSdk>(), nullptr);
  bool initialised = false;
  Disposable d = sdk->OnSdkInitialized().Subscribe([&](const AdSdkConfiguration&) { initialised = true; });
  sdk->SetSdkKey("KEY-THAT-MUST-NOT-BE-LOGGED");
  // Called twice on purpose: the exact match on the info log below allows one message in total,
  // which also shows that the key was not written there.
  sdk->InitializeSdk();
  sdk->InitializeSdk();
  tw.Step(30);
  EXPECT_FALSE(initialised);
  EXPECT_FALSE(sdk->IsInterstitialReady("u"));
  EXPECT_EQ(tw.log.infos, (std::vector<std::string>{"advertising is not available on this platform"}));
  tw.world.Get<AttributionSdk>()->GetInstance("k").Connect();  // does nothing, and does not crash

  TestSupport::TestWorld other;
  TestSupport::FakeAds fakes(other.world);
  // The fakes are already registered in this second world, so registering the platform afterwards
  // must leave them in place.
  RegisterAdPlatform(other.world);
  EXPECT_EQ(other.world.Get<AdMediationSdk>(), fakes.sdk) << "a registered SDK is kept";
  d.Dispose();
}

}  // namespace
