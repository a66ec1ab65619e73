// Broken and missing files under Sounds/ through the real resource loader: one error line, then silence.
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "sound/Channel.h"
#include "sound/SoundManager.h"
#include "sound/SoundModule.h"
#include "support/TestWorld.h"

namespace {

// Drives the sound manager with the real resource loader instead of a fake one, on damaged test
// files and on the game's own sounds. A play request only starts a load; FinishPending completes
// the loads and the following steps let the sound code take up the results, so the tests need that
// order before they look at errors or channels.
TEST(SoundBadInput, BrokenOrMissingClipsFailOnceWithTheFileNamedAndTheGameGoesOn) {
  TestSupport::TestWorld tw{std::string(DUSTOPOLIS_TEST_DATA_DIR) + "/audio/resources"};
  Moxel::RegisterSound(tw.world, tw.types);
  auto roots = tw.Build(R"({"objects": [{"name": "Sound", "components": [
      {"type": "Moxel::SoundManager", "assetRootPath": "Sounds"}]}]})");
  auto* sm = roots.at(0)->GetComponent<Moxel::SoundManager>();
  struct Case {
    const char* name;
    const char* detail;
  } cases[] = {
      {"truncated", "resources/Sounds/truncated.wav: truncated"},
      {"text", "resources/Sounds/text.wav: not a readable audio file"},
      {"nothing-here", "'Sounds/nothing-here' not found"},
  };
  for (const Case& c : cases) sm->PlaySe(c.name, 0, false, false);
  sm->PlaySe("tone", 0, false, false);
  tw.Res().FinishPending();
  tw.Step(3);
  // Asks again for names that have already failed. The total of 6 lines expected below, two for
  // each of the three names, holds only if this round logs nothing.
  for (const Case& c : cases) sm->PlaySe(c.name, 0, false, false);  // refused, no new line
  tw.Step(3);

  // Each failure: the clip's own line, then the loader's reason naming the file.
  ASSERT_EQ(tw.log.errors.size(), 6u);
  for (const Case& c : cases) {
    const std::string line = std::string("can't load asset name=") + c.name;
    int found = 0;
    // Looks at neighbouring pairs, so the reason must directly follow its own clip's line. The
    // bound i + 1 keeps the second access inside the list.
    for (size_t i = 0; i + 1 < tw.log.errors.size(); ++i)
      found += tw.log.errors[i] == line && tw.log.errors[i + 1].find(c.detail) != std::string::npos;
    EXPECT_EQ(found, 1) << c.name;
  }
  bool toneHeard = false;
  // Searches every effect channel, because the failed requests may have changed which one the tone
  // got. The name is tested for null before it is read.
  for (int i = 0; i < sm->SeChannelCount(); ++i)
    toneHeard |= sm->SeChannel(i).ClipName() && *sm->SeChannel(i).ClipName() == "tone" && sm->SeChannel(i).Playing();
  EXPECT_TRUE(toneHeard);
}

TEST(SoundBadInput, TheGamesOwnSoundsDecode) {
  TestSupport::TestWorld tw;
  Moxel::RegisterSound(tw.world, tw.types);
  struct Case {
    const char* path;
    float seconds;
  } cases[] = {{"Sounds/Se/level_complete", 1.3f}, {"Sounds/Bgm/city_loop", 8.0f}};
  for (const Case& c : cases) {
    // Loads directly, without the sound manager, so a wrong length points to the file or its
    // decoding.
    auto* clip = tw.Res().Load<Platform::AudioClip>(c.path);
    ASSERT_NE(clip, nullptr) << c.path;
    EXPECT_NEAR(clip->Length(), c.seconds, 0.01f) << c.path;
  }
  EXPECT_TRUE(tw.log.errors.empty());
}

}  // namespace

namespace {

TEST(SoundRealResources, TheMusicLoadsThroughTheResourceLoaderAndPlays) {
  TestSupport::TestWorld tw;
  Moxel::RegisterSound(tw.world, tw.types);
  auto roots = tw.Build(R"({"objects": [{"name": "Sound", "components": [{"type": "Moxel::SoundManager"}]}]})");
  auto* sm = roots.at(0)->GetComponent<Moxel::SoundManager>();
  sm->PlayBgm("Sounds/Bgm/city_loop");
  // Must be asked before FinishPending, while the load is still open.
  EXPECT_TRUE(sm->IsClipLoading("Sounds/Bgm/city_loop"));
  tw.Res().FinishPending();
  tw.Step(2);
  EXPECT_TRUE(sm->BgmPlaying());
  // Checks the audio source as well, not just the manager's own state.
  EXPECT_TRUE(sm->BgmChannel(0).Source()->IsPlaying());
  EXPECT_TRUE(tw.log.errors.empty());
}

}  // namespace
