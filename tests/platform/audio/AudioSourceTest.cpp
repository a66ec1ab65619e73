// Audio sources on the null backend behave like a device: positions advance with frame time, one-shots stop
// at the clip's end, loops wrap, and a clip unloaded under a source silences it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// The sample count is seconds times rate, so Silence(1.0f) holds 1000 mono samples and lasts
// exactly one second. Round numbers keep the expected positions below easy to work out.
AudioData Silence(float seconds, int rate = 1000) {
  AudioData d;
  d.channels = 1;
  d.sampleRate = rate;
  d.samples.assign(static_cast<size_t>(seconds * static_cast<float>(rate)), 0);
  return d;
}

// No test here opens a real device, so time moves only when a test steps the world. The world owns
// the clip and the speaker object; the two raw pointers are borrowed from it.
struct AudioSourceFixture : ::testing::Test {
  TestSupport::TestWorld tw;
  AudioClip* clip = nullptr;
  AudioSource* source = nullptr;
  void SetUp() override {
    RegisterAudio(tw.world, tw.types);
    // The serialization test finds the clip again by this name, so the two must stay the same.
    clip = static_cast<AudioClip*>(tw.world.AddAsset("Sounds/one", std::make_unique<AudioClip>(Silence(1.0f))));
    source = tw.world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip(clip);
  }
};

TEST_F(AudioSourceFixture, OneShotAdvancesWithFramesAndStopsAtTheClipsEnd) {
  ASSERT_TRUE(tw.world.Get<AudioSystem>()->IsNullBackend());
  EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->GetTime(), 0.0f);
  tw.Step(1, 0.25f);
  EXPECT_NEAR(source->GetTime(), 0.25f, 1e-5);
  // These steps bring the position to 0.75 s, still short of the 1.0 s clip. The fourth quarter
  // reaches the end exactly, which already counts as finished: the source stops and its time goes
  // back to 0.
  tw.Step(2, 0.25f);
  EXPECT_TRUE(source->IsPlaying());
  tw.Step(1, 0.25f);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->GetTime(), 0.0f);
}

TEST_F(AudioSourceFixture, LoopWrapsAndPitchScalesTheAdvance) {
  source->SetLoop(true);
  source->SetPitch(2.0f);
  source->Play();
  // Three frames of 0.2 s at pitch 2 advance 1.2 s; taking off the 1.0 s clip length leaves the
  // 0.2 s expected below.
  tw.Step(3, 0.2f);  // 1.2 s of clip time
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->GetTime(), 0.2f, 1e-4);
}

TEST_F(AudioSourceFixture, PlaybackFollowsRealTimeNotTheGamesTimeScale) {
  // At time scale 0 the game's own delta is 0, so the 0.25 s of progress can only come from
  // unscaled frame time.
  tw.world.GetTime().SetTimeScale(0.0f);
  source->Play();
  tw.Step(1, 0.25f);
  EXPECT_NEAR(source->GetTime(), 0.25f, 1e-5);
}

TEST_F(AudioSourceFixture, UnloadingThePlayingClipStopsAndDetachesTheSource) {
  source->Play();
  tw.Step(1, 0.1f);
  // No frame is stepped between the unload and the checks, so the source must let go of the clip
  // during Unload itself. Otherwise it would keep a pointer to a destroyed asset.
  ASSERT_TRUE(tw.Res().Unload(clip));
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->GetClip(), nullptr);
  source->Play();  // nothing to play: stays silent
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceFixture, DisablingOrStoppingSilencesTheSource) {
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->IsPlaying());
  // Play is called again after enabling so that Stop is tested on a source that was really
  // started.
  source->SetEnabled(true);
  source->Play();
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceFixture, SourcesMoveToANewBackendWithTheirSettings) {
  source->SetVolume(0.5f);
  source->SetLoop(true);
  tw.world.Get<AudioSystem>()->SetBackend(CreateNullAudioBackend());
  EXPECT_EQ(source->GetClip(), clip);
  source->Play();
  // One 1.5 s step overruns the 1.0 s clip. Had the loop flag been lost in the move, the source
  // would have stopped at time 0; with it, the position wraps to 0.5 s.
  tw.Step(1, 1.5f);
  EXPECT_TRUE(source->IsPlaying());  // still looping on the new backend
  EXPECT_NEAR(source->GetTime(), 0.5f, 1e-4);
}

TEST_F(AudioSourceFixture, AMissingDeviceFallsBackToTheNullBackendWithOneInfoLine) {
  EXPECT_FALSE(tw.world.Get<AudioSystem>()->OpenDevice("no such device"));
  EXPECT_TRUE(tw.world.Get<AudioSystem>()->IsNullBackend());
  // The count is of all info lines since the world was made, so registering audio must not log one
  // of its own.
  ASSERT_EQ(tw.log.infos.size(), 1u);
  EXPECT_NE(tw.log.infos[0].find("null audio backend"), std::string::npos);
  EXPECT_TRUE(tw.log.errors.empty());
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceFixture, SourcesAreSerializedWithTheirClip) {
  // The clip is stored as an asset name and must resolve to the very instance the fixture added,
  // not to a copy, hence the pointer comparison below.
  auto roots = tw.Build(R"({"objects": [{"name": "Jingle", "components": [
      {"type": "Platform::AudioSource", "clip": {"asset": "Sounds/one"}, "volume": 0.5, "pitch": 1.5, "loop": true}]}]})");
  ASSERT_EQ(roots.size(), 1u);
  auto* s = roots[0]->GetComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetClip(), clip);
  EXPECT_FLOAT_EQ(s->GetVolume(), 0.5f);
  EXPECT_FLOAT_EQ(s->GetPitch(), 1.5f);
  EXPECT_TRUE(s->GetLoop());
}

}  // namespace
