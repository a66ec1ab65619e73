// Data files changed on disk between frames are taken in place; a broken one is reported once, naming
// the file and the place, and the last good version stays in use until the file is fixed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/resources/HotReload.h"
#include "platform/serialize/Serialization.h"
#include "platform/serialize/TypeRegistry.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// reloads counts the calls of OnReloaded and is left out of Describe, so a file does not set it
// and reading the fields again does not reset it.
class Tally : public Asset {
 public:
  int initialValue = 0;
  // The default differs from the 0.5 in kTally, which lets a test tell a field put back to its
  // default from one left as it was.
  float rate = 1.0f;
  int reloads = 0;
  void OnReloaded() override { ++reloads; }
  static void Describe(TypeBuilder<Tally>& t) {
    t.Field("initialValue", &Tally::initialValue).Field("rate", &Tally::rate);
  }
};

// Serves as the component in the template and the scene. It is also a registered type that is no
// asset, which one test puts into an asset file.
class Spin : public Behaviour {
 public:
  float speed = 1.0f;
  Ref<Tally> tally;
  static void Describe(TypeBuilder<Spin>& t) { t.Field("speed", &Spin::speed).Field("tally", &Spin::tally); }
};

const char* kTally = R"({"type": "Test::Tally", "initialValue": 3, "rate": 0.5})";
const char* kBox = R"({"objects": [{"name": "Box", "components": [{"type": "Test::Spin", "speed": 2}]}]})";
const char* kScene =
    R"({"objects": [{"name": "Wheel", "components": [{"type": "Test::Spin", "tally": {"asset": "Assets/Tally"}}]}]})";

// The order in SetUp matters: the files are written first, then the types are registered, and the
// watch is opened last, so the starting files do not count as changes. Tests then write a file,
// call Frame() and compare the lines logged in that frame.
class HotReloadTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    dir.Write("Assets/Tally.asset.json", kTally);
    dir.Write("Templates/Box.template.json", kBox);
    dir.Write("Scenes/Main.scene.json", kScene);
    tw = std::make_unique<TestSupport::TestWorld>(dir.Path());
    tw->types.Asset<Tally>("Test::Tally");
    tw->types.Component<Spin>("Test::Spin");
    hot = tw->world.Get<HotReload>();
    ASSERT_NE(hot, nullptr);
    std::string error;
    hot->Watch(std::string(GetParam()) == "inotify" ? CreateFileWatchInotify(dir.Path(), error)
                                                    : CreateFileWatchPoll(dir.Path(), 0));
    ASSERT_TRUE(hot->IsWatching()) << error;
  }
  /// One frame; returns the log lines it wrote (errors first).
  std::vector<std::string> Frame() {
    // Emptied before the step, so the lines returned belong to this frame alone and an empty
    // result means that nothing was reported.
    tw->log.infos.clear();
    tw->log.errors.clear();
    tw->Step();
    std::vector<std::string> lines = tw->log.errors;
    lines.insert(lines.end(), tw->log.infos.begin(), tw->log.infos.end());
    return lines;
  }
  using Lines = std::vector<std::string>;

  // Declared before tw and therefore destroyed after it: the world is gone before its folder is.
  TestSupport::TempFolder dir;
  std::unique_ptr<TestSupport::TestWorld> tw;
  HotReload* hot = nullptr;
};

TEST_P(HotReloadTest, AnAssetTakesItsNewFieldsInPlaceAndKeepsTheLastGoodOnes) {
  auto* tally = tw->Res().Load<Tally>("Assets/Tally");
  ASSERT_NE(tally, nullptr);
  // Leaves rate out. It was 0.5 from the first file and must become 1.0, the class default, not
  // stay at 0.5.
  dir.Write("Assets/Tally.asset.json", R"({"type": "Test::Tally", "initialValue": 7})");
  EXPECT_EQ(Frame(), Lines{"reloaded resources/Assets/Tally.asset.json"});
  EXPECT_EQ(tw->Res().Load<Tally>("Assets/Tally"), tally) << "the same object";
  EXPECT_EQ(tally->initialValue, 7);
  EXPECT_EQ(tally->rate, 1.0f) << "a field the file leaves out goes back to its default";
  EXPECT_EQ(tally->reloads, 1);

  // Valid JSON with a wrong type for one field, so the message can name the field's path. The
  // object must keep the 7 from the last good file.
  dir.Write("Assets/Tally.asset.json", R"({"type": "Test::Tally", "initialValue": "many"})");
  EXPECT_EQ(Frame(), Lines{"resources/Assets/Tally.asset.json: /initialValue: expected an integer, got a string"});
  EXPECT_EQ(Frame(), Lines{}) << "reported once per change";
  EXPECT_EQ(tally->initialValue, 7);
  // The closing brace is missing, so the text fails to parse and the message gives a line and
  // column instead of a field.
  dir.Write("Assets/Tally.asset.json", R"({"type": "Test::Tally", "initialValue": 8, "rate": 2)");
  // rfind from position 0 tests for a prefix, which leaves the exact column open. at(0) throws if
  // the frame logged nothing.
  EXPECT_EQ(Frame().at(0).rfind("resources/Assets/Tally.asset.json: line 1, column ", 0), 0u);
  dir.Write("Assets/Tally.asset.json", R"({"type": "Test::Spin"})");
  EXPECT_EQ(Frame(), Lines{"resources/Assets/Tally.asset.json: /type: 'Test::Spin' is not an asset type"});
  EXPECT_EQ(tally->initialValue, 7);

  dir.Write("Assets/Tally.asset.json", R"({"type": "Test::Tally", "initialValue": 9, "rate": 2})");
  EXPECT_EQ(Frame(), Lines{"reloaded resources/Assets/Tally.asset.json"});
  EXPECT_EQ(tally->initialValue, 9);
  EXPECT_EQ(tally->rate, 2.0f);
}

// Instances are built from the template as it is at that moment: the one made earlier keeps speed
// 2, and the next one gets 5 from the new file.
TEST_P(HotReloadTest, ATemplateBuildsNewInstancesFromItsNewFile) {
  auto* box = tw->Res().Load<TemplateAsset>("Templates/Box");
  ASSERT_NE(box, nullptr);
  SceneObject* before = box->Instantiate(nullptr);
  dir.Write("Templates/Box.template.json",
            R"({"objects": [{"name": "Box", "components": [{"type": "Test::Spin", "speed": 5}]}]})");
  EXPECT_EQ(Frame(), Lines{"reloaded resources/Templates/Box.template.json"});
  EXPECT_EQ(before->GetComponent<Spin>()->speed, 2.0f) << "what was built stays as it is";
  EXPECT_EQ(box->Instantiate(nullptr)->GetComponent<Spin>()->speed, 5.0f);

  // Counted after both instances were made, so later growth could only come from objects left over
  // by checking the two refused files.
  const size_t objects = tw->world.ObjectCount();
  dir.Write("Templates/Box.template.json",
            R"({"objects": [{"name": "Box", "components": [{"type": "Test::Spin", "sped": 6}]}]})");
  EXPECT_EQ(Frame(),
            Lines{"resources/Templates/Box.template.json: /objects/0/components/0/sped: unknown field of Test::Spin"});
  // A template that contains itself would never finish building, so it is refused when the file is
  // checked and not when an instance is made.
  dir.Write("Templates/Box.template.json",
            R"({"objects": [{"name": "Box", "children": [{"template": "Templates/Box"}]}]})");
  EXPECT_EQ(Frame(), Lines{"resources/Templates/Box.template.json: /objects/0/children/0/template: 'Templates/Box' "
                           "places an instance of itself"});
  EXPECT_EQ(tw->world.ObjectCount(), objects) << "checking a file leaves nothing behind";
  EXPECT_EQ(box->Instantiate(nullptr)->GetComponent<Spin>()->speed, 5.0f) << "the last good version";
}

TEST_P(HotReloadTest, TheSceneShownIsLoadedAgainAndABrokenOneLeavesItRunning) {
  ASSERT_TRUE(LoadScene(tw->world, "Main"));
  dir.Write("Scenes/Main.scene.json",
            R"({"objects": [{"name": "Wheel", "components": [{"type": "Test::Spin", "speed": 4}]}]})");
  EXPECT_EQ(Frame(), Lines{"reloaded resources/Scenes/Main.scene.json"});
  // Still one root: the new Wheel replaced the old one and was not added beside it.
  ASSERT_EQ(tw->world.Roots().size(), 1u);
  EXPECT_EQ(tw->world.Roots()[0]->GetComponent<Spin>()->speed, 4.0f);

  // Taken after the good reload, so comparing pointers later shows whether the broken file caused
  // a rebuild.
  SceneObject* wheel = tw->world.Roots()[0];
  dir.Write("Scenes/Main.scene.json", R"({"objects": [{"name": "Wheel", "components": [{"type": "Test::Spn"}]}]})");
  EXPECT_EQ(Frame(), Lines{"resources/Scenes/Main.scene.json: /objects/0/components/0/type: unknown type 'Test::Spn'"});
  ASSERT_EQ(tw->world.Roots().size(), 1u);
  EXPECT_EQ(tw->world.Roots()[0], wheel) << "the running scene is untouched";
  // Files the game does not use now are not read.
  dir.Write("Scenes/Other.scene.json", "not json");
  // No test step has loaded this asset, and Main is the scene shown, so the bad content of these
  // files must not produce a single error line.
  dir.Write("Assets/Unused.asset.json", "not json");
  dir.Write("Notes.txt", "not json");
  EXPECT_EQ(Frame(), Lines{});
}

// What is moved into the folder reaches the loaders only through the gate of every load, and is never
// waited on: a link leading out is refused unread, a FIFO is not opened for a blocking read.
TEST_P(HotReloadTest, ALinkLeadingOutOrAFifoMovedInIsRefusedWithoutBlocking) {
  namespace fs = std::filesystem;
  auto* tally = tw->Res().Load<Tally>("Assets/Tally");
  ASSERT_NE(tally, nullptr);
  // Lies beside the watched folder, not in it, and carries the backend's name so that the two runs
  // use different files.
  const fs::path outside = fs::path(dir.Path()).parent_path() / (std::string(GetParam()) + "-outside.asset.json");
  { std::ofstream(outside) << "SENTINEL secret text"; }
  // Made under another name and then renamed over the asset, so the watched path goes from good
  // file to link in one step.
  fs::create_symlink(outside, dir.File("Assets/link.tmp"));
  fs::rename(dir.File("Assets/link.tmp"), dir.File("Assets/Tally.asset.json"));
  EXPECT_EQ(Frame(), Lines{"resources/Assets/Tally.asset.json: resolves outside the resources folder; not reloaded"});
  fs::remove(outside);

  // Opening a FIFO for reading normally blocks until a writer opens it, and this test has no
  // writer. A blocking open in the reload would hang the frame.
  ASSERT_EQ(::mkfifo(dir.File("Assets/fifo.tmp").c_str(), 0600), 0);
  fs::rename(dir.File("Assets/fifo.tmp"), dir.File("Assets/Tally.asset.json"));
  const Lines lines = Frame();  // returns: nothing waits for a writer
  // Both outcomes are accepted: no line at all, or exactly this refusal. What must hold either way
  // is that Frame() returns and the asset keeps its value.
  if (!lines.empty()) {
    EXPECT_EQ(lines, Lines{"resources/Assets/Tally.asset.json: not a regular file"});
  }
  EXPECT_EQ(tally->initialValue, 3) << "the last good version";
}

// One failed and one good reload must give one announcement. The path arrives in the form used for
// Load, "Assets/Tally", without the file's extension.
TEST_P(HotReloadTest, SubscribersHearWhatWasReloaded) {
  tw->Res().Load<Tally>("Assets/Tally");
  std::vector<std::string> heard;
  Disposable d = hot->SubscribeReloaded([&](const std::string& path) { heard.push_back(path); });
  dir.Write("Assets/Tally.asset.json", R"({"type": "Test::Tally", "initialValue": "x"})");
  Frame();
  dir.Write("Assets/Tally.asset.json", kTally);
  Frame();
  EXPECT_EQ(heard, std::vector<std::string>{"Assets/Tally"}) << "a failed reload is not announced";
  // The callback holds heard by reference, and hot outlives this function's locals, so the
  // subscription is ended while heard still exists.
  d.Dispose();
}

// Each test above runs once per backend, and the log lines expected are the same for both.
INSTANTIATE_TEST_SUITE_P(Backends, HotReloadTest, ::testing::Values("inotify", "poll"));

}  // namespace
