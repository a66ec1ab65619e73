// Both watch backends report what was written below the folder, once each, and nothing else.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/resources/FileWatch.h"
#include "support/TempFolder.h"

using namespace Platform;

namespace {

// Runs the same expectations against each backend; the parameter is the backend's name and also
// what Backend() must answer.
class FileWatchTest : public ::testing::TestWithParam<const char*> {
 protected:
  std::unique_ptr<FileWatch> Open(const std::string& folder) {
    std::string error;
    auto w =
        std::string(GetParam()) == "inotify" ? CreateFileWatchInotify(folder, error) : CreateFileWatchPoll(folder, 0);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. The null pointer goes back to the caller, which has to check it before use.
    EXPECT_TRUE(w) << error;
    return w;
  }
  // Starts from an empty list at each call, so the result holds just what this Poll added.
  std::vector<std::string> Changes(FileWatch& w) {
    std::vector<std::string> out;
    w.Poll(out);
    return out;
  }
};

TEST_P(FileWatchTest, ReportsWrittenCreatedAndMovedInFilesOnceEach) {
  TestSupport::TempFolder dir;
  dir.Write("Assets/Score.asset.json", "{}");
  dir.Write("Levels/Level01.template.json", "{}");
  auto watch = Open(dir.Path());
  ASSERT_TRUE(watch);
  EXPECT_STREQ(watch->Backend(), GetParam());
  EXPECT_TRUE(Changes(*watch).empty()) << "what was there before is no change";

  // Two writes to one file between polls must come back as a single entry.
  dir.Write("Levels/Level01.template.json", "{\"objects\": []}");
  dir.Write("Levels/Level01.template.json", "{\"objects\": [ ]}");
  dir.Write("Assets/New.asset.json", "{}");
  // An editor's atomic save: written aside, then moved over the file.
  dir.Write("Assets/Score.asset.json.tmp", "{\"a\": 1}");
  std::filesystem::rename(dir.File("Assets/Score.asset.json.tmp"), dir.File("Assets/Score.asset.json"));
  // A folder made since: watched from now on, and what it holds already counts.
  dir.Write("Sounds/Se/click.wav", "RIFF");
  // The comparison below is of whole vectors, so the paths must also come in this sorted order,
  // not in the order of writing.
  const std::vector<std::string> expected = {"Assets/New.asset.json", "Assets/Score.asset.json",
                                             "Levels/Level01.template.json", "Sounds/Se/click.wav"};
  std::vector<std::string> seen = Changes(*watch);
  std::erase(seen, "Assets/Score.asset.json.tmp");  // polling may see it before the move
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(Changes(*watch).empty());

  dir.Write("Sounds/Se/click.wav", "RIFF2");
  EXPECT_EQ(Changes(*watch), std::vector<std::string>{"Sounds/Se/click.wav"}) << "the new folder is watched";
}

INSTANTIATE_TEST_SUITE_P(Backends, FileWatchTest, ::testing::Values("inotify", "poll"));

// The variable belongs to the whole process, so it is unset before the test goes on. An unknown
// value such as 'inotfy' falls back to inotify, and the note quotes it to make the misspelling
// visible.
TEST(FileWatch, TheChoiceOfBackendIsSaid) {
  TestSupport::TempFolder dir;
  std::string note;
  ::setenv("DUSTOPOLIS_FILE_WATCH", "poll", 1);
  EXPECT_STREQ(CreateFileWatch(dir.Path(), note)->Backend(), "poll");
  EXPECT_EQ(note, "polling for changes (DUSTOPOLIS_FILE_WATCH=poll)");
  ::setenv("DUSTOPOLIS_FILE_WATCH", "inotfy", 1);
  EXPECT_STREQ(CreateFileWatch(dir.Path(), note)->Backend(), "inotify");
  EXPECT_EQ(note, "watching with inotify (DUSTOPOLIS_FILE_WATCH='inotfy' is not inotify, poll or none)");
  ::unsetenv("DUSTOPOLIS_FILE_WATCH");
  std::string error;
  // A folder that does not exist gives a null watch and a reason in error.
  EXPECT_FALSE(CreateFileWatchInotify(dir.File("missing"), error));
  EXPECT_NE(error.find("missing: cannot watch"), std::string::npos) << error;
}

}  // namespace
