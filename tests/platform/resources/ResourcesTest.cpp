/*
 * Checks how assets and scenes are loaded from a resources folder, and that neither a path nor a
 * link can lead out of it. The fixture writes a real folder tree for each test, installs
 * serialization on a World and registers its asset types before anything is loaded. Tests then ask
 * Resources for assets and judge the result by the returned pointer, the asset's fields and the
 * captured error log. Load answers at once, while LoadAsync hands out a request that a later frame
 * or FinishPending completes. Captured errors pile up during a test, so expected counts include
 * earlier failures unless the log is cleared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/LogCapture.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/Serialization.h"
#include "platform/serialize/TypeRegistry.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// OnEnable copies initialValue to value, so a value that matches the file shows that the fields
// were read before the asset was enabled. enables counts those calls and reveals an asset set up
// twice.
class Counter : public Asset {
 public:
  int initialValue = 0;
  int value = 0;
  int enables = 0;
  void OnEnable() override {
    value = initialValue;
    ++enables;
  }
  // Only initialValue is described to the loader; value and enables belong to the run.
  static void Describe(TypeBuilder<Counter>& t) { t.Field("initialValue", &Counter::initialValue); }
};
// A second registered type, so that a valid file can be asked for as the wrong type.
class Other : public Asset {};

// A resources folder of its own in a temporary directory, with a secret file beside it.
struct ResourcesFixture : ::testing::Test {
  // The process id and the test's name keep tests that run at the same time out of each other's
  // folders.
  fs::path dir = fs::temp_directory_path() / ("dustopolis_res_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path root = dir / "resources";
  World world;
  LogCapture log{world.GetLog()};
  Resources* res = nullptr;

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(root / "Assets" / "Sub");
    Write(root / "Assets/B.asset.json", R"({"type": "Test::Counter", "initialValue": 2})");
    Write(root / "Assets/A.asset.json", R"({"type": "Test::Counter", "initialValue": 1})");
    Write(root / "Assets/O.asset.json", R"({"type": "Test::Other"})");
    Write(root / "Assets/Sub/C.asset.json", R"({"type": "Test::Counter", "initialValue": 3})");
    // Ends where the number should follow, so the type is readable but the JSON is not complete.
    Write(root / "Assets/Broken.asset.json", R"({"type": "Test::Counter", "initialValue": )");
    Write(dir / "Secret.asset.json", R"({"type": "Test::Counter", "initialValue": 666})");
    // The link lies inside the folder and its target outside. The target is a well-formed Counter,
    // so a refusal must come from where it is and not from its content.
    fs::create_symlink(dir / "Secret.asset.json", root / "Assets/Escape.asset.json");
    fs::create_symlink(root / "Assets/A.asset.json", root / "Assets/Alias.asset.json");
    TypeRegistry& types = InstallSerialization(world, root.string());
    types.Asset<Counter>("Test::Counter");
    types.Asset<Other>("Test::Other");
    res = world.Get<Resources>();
  }
  void TearDown() override { fs::remove_all(dir); }
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
};

TEST_F(ResourcesFixture, RefusesPathsThatCouldLeaveTheResourcesFolder) {
  // Folders are resolved apart from their files: a linked folder counts where it really is.
  fs::create_directories(dir / "Elsewhere");
  Write(dir / "Elsewhere/D.asset.json", R"({"type": "Test::Counter", "initialValue": 4})");
  fs::create_directory_symlink(dir / "Elsewhere", root / "Linked");
  fs::create_directory_symlink(root / "Assets/Sub", root / "SubAlias");
  struct Case {
    // The NUL case passes its length of 10: eight characters of "Assets/A", the NUL and the x.
    // Built from the bare literal, the string would end at the NUL and name a real asset.
    std::string path, reason;
  } cases[] = {
      {"/etc/passwd", "is absolute"},
      {"C:/Windows", "is absolute"},
      {"../Secret", "contains '..'"},
      {"Assets/../../Secret", "contains '..'"},
      {"Assets\\A", "contains a backslash"},
      {std::string("Assets/A\0x", 10), "NUL"},
      {"", "empty"},
      {"Assets/Escape", "resolves outside the resources folder"},
      {"Linked/D", "resolves outside the resources folder"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so that exactly one error is this path's own and errors[0] is the one
    // to read.
    log.errors.clear();
    EXPECT_EQ(res->Load<Counter>(c.path), nullptr) << c.path;
    ASSERT_EQ(log.errors.size(), 1u) << c.path;
    EXPECT_NE(log.errors[0].find(c.reason), std::string::npos) << log.errors[0];
  }
  EXPECT_EQ(res->Load<Counter>("Assets/Alias")->value, 1);  // a link that stays inside is fine
  // SubAlias points to Assets/Sub, so a linked folder is accepted as long as its real place is
  // inside.
  EXPECT_EQ(res->Load<Counter>("SubAlias/C")->value, 3);
}

// Scenes pass the same check as assets. The refusal must come before anything is built, hence the
// search for the object "Secret" that the outside file would have created.
TEST_F(ResourcesFixture, TheSceneFileIsReadOnlyFromInsideTheFolderToo) {
  Write(dir / "Secret.scene.json", R"({"objects": [{"name": "Secret"}]})");
  fs::create_directories(root / "Scenes");
  fs::create_symlink(dir / "Secret.scene.json", root / "Scenes/Escape.scene.json");
  Write(root / "Scenes/Inside.scene.json", R"({"objects": [{"name": "Inside"}]})");
  fs::create_symlink(root / "Scenes/Inside.scene.json", root / "Scenes/Alias.scene.json");
  EXPECT_FALSE(LoadScene(world, "Escape"));
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_EQ(log.errors[0], "resources/Scenes/Escape.scene.json: resolves outside the resources folder");
  EXPECT_EQ(world.Find("Secret"), nullptr);
  EXPECT_TRUE(LoadScene(world, "Alias"));
  EXPECT_NE(world.Find("Inside"), nullptr);
}

TEST_F(ResourcesFixture, LoadsOncePerPathAndLogsEachFailureOnce) {
  Counter* a = res->Load<Counter>("Assets/A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->value, 1);
  EXPECT_EQ(res->Load<Counter>("Assets/A"), a);
  // Still one after two loads: the second returned the cached object without enabling it again.
  EXPECT_EQ(a->enables, 1);

  EXPECT_EQ(res->Load<Counter>("Assets/Missing"), nullptr);
  // Asked for twice on purpose. Four failing calls follow one another here, but only three errors
  // are expected, because the repeated path is not logged again.
  EXPECT_EQ(res->Load<Counter>("Assets/Missing"), nullptr);
  EXPECT_EQ(res->Load<Counter>("Assets/Broken"), nullptr);
  EXPECT_EQ(res->Load<Counter>("Assets/O"), nullptr);  // another type
  ASSERT_EQ(log.errors.size(), 3u);
  EXPECT_NE(log.errors[0].find("'Assets/Missing' not found"), std::string::npos) << log.errors[0];
  EXPECT_NE(log.errors[1].find("resources/Assets/Broken.asset.json: line 1"), std::string::npos) << log.errors[1];
  EXPECT_NE(log.errors[2].find("'Assets/O' is not a"), std::string::npos) << log.errors[2];
}

// Assets/O is passed over without an error, although Load<Counter> on that same path logs one: in
// a folder scan, another type is no mistake.
TEST_F(ResourcesFixture, LoadsEveryAssetOfATypeDirectlyInAFolder) {
  std::vector<Counter*> all = res->LoadAll<Counter>("Assets");
  std::vector<std::string> paths;
  for (Counter* c : all) paths.push_back(c->Path());
  // Sorted; not the sub-folder, not the other type; the broken file and the escaping link are reported.
  EXPECT_EQ(paths, (std::vector<std::string>{"Assets/A", "Assets/Alias", "Assets/B"}));
  // One error for Broken and one for Escape. The count is taken before the missing folder is asked
  // for, which is checked just for giving an empty list.
  EXPECT_EQ(log.errors.size(), 2u);
  EXPECT_TRUE(res->LoadAll<Counter>("Nothing/Here").empty());
}

TEST_F(ResourcesFixture, AsynchronousLoadsCompleteOnALaterFrame) {
  auto req = res->LoadAsync("Assets/B");
  EXPECT_FALSE(req->IsDone());
  EXPECT_EQ(req->GetAsset(), nullptr);
  // Waits for the decoding alone. Without it the next check could pass merely because the worker
  // was slow.
  res->WaitUntilDecoded();
  EXPECT_FALSE(req->IsDone()) << "decoded, but only a frame completes it";
  world.Frame(0.02f);
  ASSERT_TRUE(req->IsDone());
  auto* b = dynamic_cast<Counter*>(req->GetAsset());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->value, 2);
  EXPECT_EQ(res->Load<Counter>("Assets/B"), b);

  auto again = res->LoadAsync("Assets/B");  // already loaded: done at once
  EXPECT_TRUE(again->IsDone());
  EXPECT_EQ(again->GetAsset(), b);
  // A refused path needs no frame either: the request comes back done, with the reason in Error().
  auto missing = res->LoadAsync("../x");
  EXPECT_TRUE(missing->IsDone());
  EXPECT_NE(missing->Error().find("'..'"), std::string::npos);

  // Issued during a frame and decoded long before the frame's task phase: still not done in that frame.
  struct Loader : Behaviour {
    std::shared_ptr<ResourceRequest> req;
    void Update() override {
      // Update runs on each frame, and this keeps the loader to one request, so the second frame
      // completes the first one instead of replacing it.
      if (req) return;
      req = GetWorld().Get<Resources>()->LoadAsync("Assets/Sub/C");
      // Has the file decoded while the frame is still running, so that only the rule about frames
      // can keep the request open.
      GetWorld().Get<Resources>()->WaitUntilDecoded();
    }
  };
  auto* loader = world.CreateObject("loader")->AddComponent<Loader>();
  world.Frame(0.02f);  // its first Update issues the request
  ASSERT_TRUE(loader->req);
  EXPECT_FALSE(loader->req->IsDone());
  world.Frame(0.02f);
  EXPECT_TRUE(loader->req->IsDone());

  // Tools block until everything pending is in.
  auto broken = res->LoadAsync("Assets/Broken");
  // Completes the request without a call to world.Frame. A failed load ends as done too, with a
  // null asset and the reason in Error().
  res->FinishPending();
  EXPECT_TRUE(broken->IsDone());
  EXPECT_EQ(broken->GetAsset(), nullptr);
  EXPECT_NE(broken->Error().find("Broken.asset.json"), std::string::npos);
}

// The browser build's way: no thread, decoded by the frame that completes the request.
TEST_F(ResourcesFixture, WithoutAWorkerThreadRequestsStillCompleteOnTheNextFrame) {
  // Chosen before the first load, since a later switch is refused, as the end of this test shows.
  res->SetWorkerThread(false);
  struct Loader : Behaviour {
    std::vector<std::shared_ptr<ResourceRequest>> reqs;
    void Update() override {
      // Both requests are issued in the first Update only. One good and one broken file show that
      // a failure does not keep the other from completing.
      if (!reqs.empty()) return;
      for (const char* path : {"Assets/B", "Assets/Broken"})
        reqs.push_back(GetWorld().Get<Resources>()->LoadAsync(path));
    }
  };
  auto* loader = world.CreateObject("loader")->AddComponent<Loader>();
  world.Frame(0.02f);
  ASSERT_EQ(loader->reqs.size(), 2u);
  EXPECT_FALSE(loader->reqs[0]->IsDone());
  EXPECT_FALSE(loader->reqs[1]->IsDone());
  world.Frame(0.02f);
  ASSERT_TRUE(loader->reqs[0]->IsDone());
  auto* b = dynamic_cast<Counter*>(loader->reqs[0]->GetAsset());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->value, 2);
  ASSERT_TRUE(loader->reqs[1]->IsDone());
  EXPECT_NE(loader->reqs[1]->Error().find("Broken.asset.json"), std::string::npos);

  // Tools block as with a worker; switching once loads have begun is refused.
  auto c = res->LoadAsync("Assets/Sub/C");
  res->SetWorkerThread(true);
  // The log is not cleared in this test, so this count covers the earlier load of Assets/Broken as
  // well.
  EXPECT_EQ(log.errors.size(), 1u);
  res->FinishPending();
  EXPECT_NE(dynamic_cast<Counter*>(c->GetAsset()), nullptr);
}

TEST_F(ResourcesFixture, UnloadingTurnsRefsNullAndTheNextLoadStartsFresh) {
  Counter* a = res->Load<Counter>("Assets/A");
  Ref<Counter> ref = a;
  // Marks the old object. The value 1 read after the next load can then only come from a fresh
  // asset, not from a cached one.
  a->value = 99;
  EXPECT_TRUE(res->Unload(a));
  // The Ref notices the unloading, but the raw pointer a does not, so a is not used from here on.
  EXPECT_FALSE(ref);
  EXPECT_FALSE(res->Unload(nullptr));
  Counter* fresh = res->Load<Counter>("Assets/A");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->value, 1);
}

}  // namespace
