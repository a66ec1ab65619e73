// Decibel arithmetic, volume settings reaching playing sounds, and an update that allocates nothing.
#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

#include "sound/SoundFixture.h"

using Moxel::SoundManager;

namespace {
// Checks the decibel conversions, the summing of volume settings on playing sounds, and that a
// manager update takes no memory from the heap. For the last, this counter is raised by a
// replacement of the global operator new, which serves the whole test program. The test reads it
// before and after a run of updates, so only the difference matters.
std::atomic<long> allocations{0};
}

// The default array and nothrow forms end up here too, so their allocations are counted as well.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like exhausted memory and throw, so an empty
  // request asks for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Memory now comes from malloc, so both delete forms must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

TEST(Decibels, ConvertBothWaysWithTheLowestFloatForNoSignal) {
  const float lowest = std::numeric_limits<float>::lowest();
  struct Case {
    float gain;
    float db;
  } cases[] = {{1.0f, 0.0f}, {0.1f, -20.0f}, {10.0f, 20.0f}, {0.0f, lowest}, {-1.0f, lowest}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gain);
    // An exact comparison works because lowest is copied unchanged into the table. These rows skip
    // the way back, as gains of 0 and -1 share one decibel value.
    if (c.db == lowest) {
      EXPECT_EQ(SoundManager::ToDecibel(c.gain), -3.4028235e38f);
    } else {
      EXPECT_NEAR(SoundManager::ToDecibel(c.gain), c.db, 1e-4);
      EXPECT_NEAR(SoundManager::FromDecibel(c.db), c.gain, 1e-5);
    }
  }
  // 10^(-80/20) = 0.0001.
  EXPECT_NEAR(SoundManager::FromDecibel(-80.0f), 0.0001f, 1e-9);
}

struct Levels : TestSupport::SoundFixture {};

TEST_F(Levels, VolumeSettingsAddUpAndReachAPlayingSoundAtTheNextUpdate) {
  Make(R"(, "bgmVolume": -6, "seVolume": -10)");
  Cache("music", 8.0f);
  Cache("pop", 8.0f);
  sm->PlayBgm("music", -4.0f);
  sm->PlaySe("pop", -2.0f);
  // Settings and request add up in decibels: -6 - 4 = -10 for the music, -10 - 2 = -12 for the
  // effect.
  EXPECT_NEAR(Gain(Bgm(0)), SoundManager::FromDecibel(-10.0f), 1e-6);
  EXPECT_NEAR(Gain(Se(0)), SoundManager::FromDecibel(-12.0f), 1e-6);
  sm->MasterVolume(-20.0f);
  // The source keeps its old gain until an update runs; after it, -20 more gives -30 and -32.
  EXPECT_NEAR(Gain(Se(0)), SoundManager::FromDecibel(-12.0f), 1e-6);
  Frames();
  EXPECT_NEAR(Gain(Bgm(0)), SoundManager::FromDecibel(-30.0f), 1e-6);
  EXPECT_NEAR(Gain(Se(0)), SoundManager::FromDecibel(-32.0f), 1e-6);
  EXPECT_FLOAT_EQ(Se(0).Volume(), -32.0f);
}

TEST_F(Levels, TheFrameUpdateAllocatesNothing) {
  // With no world frames run, the count covers only the manager's own update.
  Make(R"(, "autoUpdate": false)");
  for (int i = 0; i < 32; ++i) Cache("c" + std::to_string(i), 2.0f);
  Cache("music", 4.0f);
  for (int i = 0; i < 32; ++i) sm->PlaySe("c" + std::to_string(i));
  sm->PlayBgm("music");
  sm->PlayBgm("c1", 0.0f, true, 1.0f, 1.0f);  // a fade-out and a fade-in running
  sm->MasterVolume(-3.0f);
  // Runs once uncounted, so that work left over from the requests is not measured.
  sm->ManualUpdate(0.01f);
  const long before = allocations.load();
  // Covers one second of manager time in steps of 0.01 s.
  for (int i = 0; i < 100; ++i) sm->ManualUpdate(0.01f);
  EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
