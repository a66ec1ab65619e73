// Clips decode on the loader's worker thread and finish on the frame loop; broken files fail naming the file.
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

struct AudioLoading : ::testing::Test {
  TestSupport::TestWorld tw{std::string(DUSTOPOLIS_TEST_DATA_DIR) + "/audio/resources"};
  // Audio must be registered before the first load of a clip.
  void SetUp() override { RegisterAudio(tw.world, tw.types); }

  // Completes the request without running a frame. A failed load is done too: its asset is null
  // and Error() says why.
  std::shared_ptr<ResourceRequest> LoadNow(const std::string& path) {
    auto request = tw.Res().LoadAsync(path);
    tw.Res().FinishPending();
    return request;
  }
};

TEST_F(AudioLoading, DecodesWavAndOggAndKnowsTheirLengthAndLayout) {
  struct Case {
    const char* path;
    float seconds;
    int channels;
    int rate;
  } cases[] = {
      {"Sounds/tone", 0.25f, 1, 8000},
      {"Sounds/stereo", 0.5f, 2, 8000},
      {"Sounds/float", 0.1f, 1, 8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto request = LoadNow(c.path);
    ASSERT_TRUE(request->IsDone());
    auto* clip = dynamic_cast<AudioClip*>(request->GetAsset());
    ASSERT_NE(clip, nullptr) << request->Error();
    // Length counts a stereo pair once: 0.5 s at 8000 Hz is 4000 pairs, and counting both channels
    // would give 1 s. The tolerance of 0.001 s is 8 samples at this rate.
    EXPECT_NEAR(clip->Length(), c.seconds, 1e-3);
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->Frequency(), c.rate);
    // Float files read as 16-bit would be silent: the samples must carry the tone.
    int16_t peak = 0;
    for (int16_t s : clip->Data().samples) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    EXPECT_GT(peak, 10000);
  }
  EXPECT_TRUE(tw.log.errors.empty());
}

// Each error must hold both the file's name and the reason. The names carry the extension that was
// found, except for the missing file, where there is none to give.
TEST_F(AudioLoading, BrokenFilesFailWithAReasonNamingTheFile) {
  struct Case {
    const char* path;
    const char* file;
    const char* reason;
  } cases[] = {
      {"Sounds/truncated", "truncated.wav", "truncated"},
      {"Sounds/cut", "cut.ogg", "truncated"},
      {"Sounds/text", "text.wav", "not a readable audio file"},
      {"Sounds/empty", "empty.wav", "contains no samples"},
      {"Sounds/missing", "missing", "not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto request = LoadNow(c.path);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetAsset(), nullptr);
    EXPECT_NE(request->Error().find(c.file), std::string::npos) << request->Error();
    EXPECT_NE(request->Error().find(c.reason), std::string::npos) << request->Error();
  }
}

TEST_F(AudioLoading, AsyncLoadCompletesDuringAFrameNotBefore) {
  auto request = tw.Res().LoadAsync("Sounds/tone");
  // This cannot race with a quick worker, because decoding alone does not complete a request.
  EXPECT_FALSE(request->IsDone());
  // The worker decodes in its own time; the next frame completes the request once it has.
  tw.Res().WaitUntilDecoded();
  // Decoding has ended here but no frame has run. FinishPending would complete the request itself
  // and hide that difference.
  EXPECT_FALSE(request->IsDone());
  tw.Step();
  ASSERT_TRUE(request->IsDone());
  EXPECT_NE(dynamic_cast<AudioClip*>(request->GetAsset()), nullptr);
}

}  // namespace
