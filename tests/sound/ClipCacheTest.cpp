// The clip cache: one load per name, completion inside updates, failures kept and logged once, eviction of
// the least recently requested unreferenced clips.
#include <gtest/gtest.h>

#include "sound/ClipManager.h"
#include "sound/FakeClipLoader.h"
#include "support/TestWorld.h"

using Moxel::SoundManager;
using TestSupport::FakeClipLoader;

namespace {

// Tests the clip cache against a fake loader, where each load ends only when the test says so. A
// test calls Make, requests names with Load, ends the loads through the loader and then runs
// ManualUpdate, which takes up results and evicts clips beyond the cache size. The fake's load
// counts and unload list show what really reached the loader, and RankedClips shows what is still
// cached, latest request first.
struct ClipCache : ::testing::Test {
  TestSupport::TestWorld tw;
  FakeClipLoader loader{tw.world};
  // Declared last so that it is destroyed first, while the loader and the log it was given still
  // exist.
  std::unique_ptr<SoundManager::ClipManager> cache;

  // Replaces the cache but keeps the loader, so load counts run on across calls within one test.
  void Make(int cacheSize, std::string_view root = "Sounds") {
    cache = std::make_unique<SoundManager::ClipManager>(root, cacheSize, loader, tw.world.GetLog());
  }
  /// Loads name and completes it as a clip of one second.
  std::shared_ptr<SoundManager::Clip> Loaded(const std::string& name) {
    auto clip = cache->Load(name);
    // RootPath() already ends with the separator: for the root "Sounds" the name "a" completes
    // "Sounds/a".
    loader.Complete(cache->RootPath() + name, 1.0f);
    cache->ManualUpdate(0.0f);
    return clip;
  }
  bool Cached(std::string_view name) const {
    // Reads the ranking instead of calling Load, which would move the clip to the front or start a
    // new load and so change what is being tested.
    for (auto& c : cache->RankedClips())
      if (c->Name() == name) return true;
    return false;
  }
};

TEST_F(ClipCache, OneNameSharesOneClipAndOneLoadUnderTheRootPath) {
  Make(32);
  auto a = cache->Load("Se/pop");
  auto b = cache->Load("Se/pop");
  EXPECT_EQ(a, b);
  EXPECT_EQ(loader.LoadCount("Sounds/Se/pop"), 1);
  EXPECT_EQ(cache->Count(), 1);
  EXPECT_EQ(a->Name(), "Se/pop");
  EXPECT_EQ(a->ReferenceCount(), 0);  // the caller adds its own reference

  Make(32, "");
  cache->Load("Se/pop");
  EXPECT_EQ(loader.LoadCount("Se/pop"), 1);
}

TEST_F(ClipCache, ALoadCompletesOnlyInsideAnUpdateAndLengthsAreZeroUntilThen) {
  Make(32);
  auto clip = cache->Load("a");
  EXPECT_TRUE(clip->Loading());
  EXPECT_TRUE(cache->IsLoading("a"));
  EXPECT_FALSE(cache->IsLoading("not-cached"));
  loader.Complete("Sounds/a", 2.5f);
  // The loader has finished, but the clip must not change until the cache's next update.
  EXPECT_TRUE(clip->Loading());
  EXPECT_EQ(clip->Length(), 0.0f);
  EXPECT_EQ(cache->GetClipLength("a"), 0.0f);
  cache->ManualUpdate(0.016f);
  EXPECT_FALSE(clip->Loading());
  ASSERT_NE(clip->GetAudioClip(), nullptr);
  EXPECT_EQ(clip->Exception(), nullptr);
  EXPECT_FLOAT_EQ(clip->Length(), 2.5f);
  EXPECT_FLOAT_EQ(cache->GetClipLength("a"), 2.5f);
  EXPECT_EQ(cache->GetClipLength("not-cached"), 0.0f);
}

TEST_F(ClipCache, FailuresAreKeptLoggedOnceAndNotRetried) {
  struct Case {
    const char* name;
    bool otherKind;
    const char* message;
  } cases[] = {
      {"gone", false, "can't load asset name=gone"},
      {"table", true, "the asset is not AudioClip type=NotAClip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(32);
    // The log belongs to the world and is shared by all cases, so it is emptied for the count of
    // one below.
    tw.log.errors.clear();
    auto clip = cache->Load(c.name);
    if (c.otherKind) loader.CompleteWithOther(std::string("Sounds/") + c.name);
    else loader.Fail(std::string("Sounds/") + c.name);
    // Several updates, to show that the error is logged in one of them and not repeated.
    for (int i = 0; i < 3; ++i) cache->ManualUpdate(0.016f);
    ASSERT_NE(clip->Exception(), nullptr);
    EXPECT_STREQ(clip->Exception()->what(), c.message);
    EXPECT_FALSE(clip->Loading());
    EXPECT_EQ(clip->Length(), 0.0f);
    ASSERT_EQ(tw.log.errors.size(), 1u);
    EXPECT_EQ(tw.log.errors[0], c.message);
    // The failed clip stays in the cache, so a new request gets the same object and starts no
    // second load.
    EXPECT_EQ(cache->Load(c.name), clip);
    EXPECT_EQ(loader.LoadCount(std::string("Sounds/") + c.name), 1);
  }
}

TEST_F(ClipCache, AFailureKeepsItsTextAndLogsTheLoadersReasonOnALineOfItsOwn) {
  Make(32);
  auto clip = cache->Load("broken");
  loader.Fail("Sounds/broken", "resources/Sounds/broken.wav: truncated");
  cache->ManualUpdate(0.0f);
  ASSERT_NE(clip->Exception(), nullptr);
  EXPECT_STREQ(clip->Exception()->what(), "can't load asset name=broken");
  // Comparing the whole list fixes the order of the two lines and rules out a third.
  EXPECT_EQ(tw.log.errors,
            (std::vector<std::string>{"can't load asset name=broken", "resources/Sounds/broken.wav: truncated"}));
}

TEST_F(ClipCache, OneClipOverTheSizeEvictsExactlyTheLeastRecentlyRequested) {
  Make(32);
  // clip0 to clip31 fill the cache; clip32 is one too many, and clip0 is the one requested longest
  // ago.
  for (int i = 0; i < 33; ++i) Loaded("clip" + std::to_string(i));
  // Loaded() updates after each clip, so the 33rd update already evicted the tail.
  EXPECT_EQ(cache->Count(), 32);
  EXPECT_FALSE(Cached("clip0"));
  EXPECT_EQ(loader.unloaded, std::vector<std::string>{"Sounds/clip0"});
  // Eviction must also remove the asset from the world, not just the cache's own entry.
  EXPECT_EQ(tw.world.FindAsset("Sounds/clip0"), nullptr);
  // A later load of an evicted name loads again.
  cache->Load("clip0");
  EXPECT_EQ(loader.LoadCount("Sounds/clip0"), 2);
}

TEST_F(ClipCache, ReferencedAndLoadingClipsAreSkippedUntilTheyFreeUp) {
  Make(2);
  auto held = Loaded("held");
  held->Refer();
  auto loading = cache->Load("loading");
  auto held2 = cache->Load("held2");
  held2->Refer();
  loader.Complete("Sounds/held2", 1.0f);
  // Three clips in a cache of two: held and held2 have a reference each, and loading is
  // unfinished, so none can be evicted.
  cache->ManualUpdate(0.0f);
  EXPECT_EQ(cache->Count(), 3);  // above its size: nothing may go
  EXPECT_TRUE(loader.unloaded.empty());

  // Brings held down to no references. It is finished, so the next update can evict it, while the
  // unreferenced loading clip has to stay.
  held->Release();
  cache->ManualUpdate(0.0f);
  EXPECT_EQ(cache->Count(), 2);
  EXPECT_FALSE(Cached("held"));
  EXPECT_TRUE(Cached("loading"));
}

TEST_F(ClipCache, RequestingACachedNameMakesItTheLastToBeEvicted) {
  Make(2);
  Loaded("a");
  Loaded("b");
  // The ranking goes from b, a to a, b. Adding c makes it c, a, b, and b at the tail is evicted;
  // without this request it would have been a.
  cache->Load("a");  // a moves to the head
  Loaded("c");
  EXPECT_TRUE(Cached("a"));
  EXPECT_FALSE(Cached("b"));
  EXPECT_EQ(cache->RankedClips().front()->Name(), "c");
}

TEST_F(ClipCache, TryUnloadDropsOneReferenceAndUnloadsOnlyFinishedUnreferencedClips) {
  Make(32);
  auto loading = cache->Load("slow");
  loading->Refer();
  // Drops the count from 1 to 0. The clip is now unreferenced, but a running load keeps it cached.
  cache->TryUnload("slow");
  EXPECT_EQ(loading->ReferenceCount(), 0);
  EXPECT_TRUE(Cached("slow"));  // still loading: stays
  loader.Complete("Sounds/slow", 1.0f);
  cache->ManualUpdate(0.0f);
  EXPECT_TRUE(Cached("slow"));  // under the cache size: no eviction
  // Removes unreferenced clips whatever the cache size, unlike the update above, which left this
  // one in place.
  cache->UnloadUnused();
  EXPECT_FALSE(Cached("slow"));
  EXPECT_EQ(loader.unloaded, std::vector<std::string>{"Sounds/slow"});

  auto done = Loaded("done");
  cache->TryUnload("done");  // count goes to -1: unreferenced
  EXPECT_FALSE(Cached("done"));
  // A name that is not cached is ignored, and no entry is made for it.
  cache->TryUnload("never-cached");
  EXPECT_EQ(cache->Count(), 0);
}

TEST_F(ClipCache, DisposeReturnsLoadedAssetsButNothingForLoadsStillRunning) {
  Make(32);
  Loaded("loaded");
  // Never completed, so there is no asset to hand back: the unload list below must hold only the
  // finished clip.
  auto running = cache->Load("running");
  cache->Dispose();
  EXPECT_EQ(loader.unloaded, std::vector<std::string>{"Sounds/loaded"});
  EXPECT_EQ(cache->Count(), 0);
  EXPECT_FALSE(cache->IsLoading("running"));
}

}  // namespace
