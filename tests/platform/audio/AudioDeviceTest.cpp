// A clip played on OpenAL Soft reaches its file output ('wave' driver, configured for this test only) as
// sound, not silence.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/TestWorld.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

AudioData Tone(float seconds, float hz) {
  AudioData d;
  d.channels = 1;
  d.sampleRate = 22050;
  const int n = static_cast<int>(seconds * 22050.0f);
  for (int i = 0; i < n; ++i)
    d.samples.push_back(static_cast<int16_t>(16000.0 * std::sin(2.0 * 3.14159265358979 * hz * i / 22050.0)));
  return d;
}

TEST(AudioDevice, APlayedClipReachesTheWaveOutputAsNonSilentSamples) {
  const fs::path dir = fs::temp_directory_path() / ("dustopolis-audio-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path mix = dir / "mix.wav";
  const fs::path conf = dir / "alsoft.conf";
  std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << mix.string() << "\n";
  // The driver list of the environment (null under ctest) would win over the file's.
  setenv("ALSOFT_DRIVERS", "wave", 1);
  setenv("ALSOFT_CONF", conf.c_str(), 1);

  {
    TestSupport::TestWorld tw;
    RegisterAudio(tw.world, tw.types);
    auto* audio = tw.world.Get<AudioSystem>();
    ASSERT_TRUE(audio->OpenDevice());
    EXPECT_FALSE(audio->IsNullBackend());
    EXPECT_TRUE(tw.log.HasInfo("audio on OpenAL"));
    auto* clip =
        static_cast<AudioClip*>(tw.world.AddAsset("Sounds/tone", std::make_unique<AudioClip>(Tone(0.3f, 440.0f))));
    auto* source = tw.world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // The game's clock runs with the frames; the wave driver mixes in real time on its own thread.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    float position = 0.0f;
    while (source->IsPlaying() && std::chrono::steady_clock::now() < until) {
      tw.Step();
      position = std::max(position, source->GetTime());
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_GT(position, 0.0f);
  }  // closing the device finishes the file

  AudioData out;
  std::string error;
  ASSERT_TRUE(DecodeAudioFile(mix.string(), "mix.wav", out, error)) << error;
  int16_t peak = 0;
  for (int16_t s : out.samples) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
  EXPECT_GT(peak, 3000) << "the mix is silent";
  fs::remove_all(dir);
}

}  // namespace
