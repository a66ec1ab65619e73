/*
 * Checks that WriteFileSafely either replaces a file whole or leaves it as it was, and that
 * nothing extra stays in the folder in either case. CheckWritable is held to the same refusals
 * without writing anything. Most tests list the folder with Names and compare it with an exact
 * list, which would show a forgotten temporary file. Some change state of the whole process
 * (working folder, umask, file size limit) and put it back.
 */
#include "platform/file/SafeWrite.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Platform::CheckWritable;
using Platform::WriteFileSafely;

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  // Directory iteration has no set order, so the names are sorted to compare equal between calls.
  std::sort(out.begin(), out.end());
  return out;
}

mode_t ModeOf(const std::string& file) {
  // lstat looks at the name itself and does not follow a link. The mask keeps the permission bits
  // with setuid, setgid and sticky, and drops the file type.
  struct stat st {};
  EXPECT_EQ(::lstat(file.c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(WriteFileSafely, CreatesAndReplacesAFileLeavingNothingElse) {
  TestSupport::TempFolder dir;
  // The names earlier saves used for their temporary file: a link planted there is never followed.
  dir.Write("outside.txt", "keep");
  fs::create_symlink(dir.File("outside.txt"), dir.File("level.json.tmp"));
  std::string error;
  ASSERT_TRUE(WriteFileSafely(dir.File("level.json"), "first", error)) << error;
  ASSERT_TRUE(WriteFileSafely(dir.File("level.json"), "second", error)) << error;
  EXPECT_EQ(dir.Read("level.json"), "second");
  EXPECT_EQ(dir.Read("outside.txt"), "keep");
  // The planted link is still there and its target unchanged; two saves have added level.json and
  // nothing more.
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"level.json", "level.json.tmp", "outside.txt"}));
  // The working folder belongs to the whole process, so it is kept here and set back for the tests
  // that follow.
  const fs::path cwd = fs::current_path();
  fs::current_path(dir.Path());  // a bare name saves in the working folder
  ASSERT_TRUE(WriteFileSafely("bare.txt", "here", error)) << error;
  fs::current_path(cwd);
  EXPECT_EQ(dir.Read("bare.txt"), "here");
}

TEST(WriteFileSafely, KeepsTheTargetsPermissions) {
  TestSupport::TempFolder dir;
  // 0444 is in the list because a target without write permission is replaced too, and stays
  // read-only.
  for (mode_t mode : {0444, 0600, 0640, 0755}) {
    dir.Write("f", "old");
    ::chmod(dir.File("f").c_str(), mode);
    std::string error;
    ASSERT_TRUE(WriteFileSafely(dir.File("f"), "new", error)) << error;
    EXPECT_EQ(ModeOf(dir.File("f")), mode);
    EXPECT_EQ(dir.Read("f"), "new");
    // The next round begins with a new file, not one that carries this round's mode.
    fs::remove(dir.File("f"));
  }
  // A new file has no mode to keep, so the umask decides: 0666 without the bits of 022 is 0644.
  // The call returns the old mask, which is restored at the end.
  const mode_t mask = ::umask(022);
  std::string error;
  ASSERT_TRUE(WriteFileSafely(dir.File("new"), "x", error)) << error;
  EXPECT_EQ(ModeOf(dir.File("new")), 0644u);
  ::umask(mask);
}

// A target that is not a regular file is refused and left as it is; nothing is left beside it.
TEST(WriteFileSafely, RefusesTargetsThatAreNotRegularFiles) {
  TestSupport::TempFolder dir;
  dir.Write("real.txt", "real");
  fs::create_directory(dir.File("folder"));
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  fs::create_symlink(dir.File("real.txt"), dir.File("link"));
  // Points at a name that does not exist. A check that followed the link would take the target for
  // a new file.
  fs::create_symlink(dir.File("nowhere"), dir.File("dangling"));
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"folder", "a folder; not replaced"},
      {"fifo", "not a regular file (a device, FIFO or socket); not replaced"},
      {"link", "a symbolic link; not replaced"},
      {"dangling", "a symbolic link; not replaced"},
  };
  const auto before = Names(dir.Path());
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(WriteFileSafely(dir.File(c.name), "new", error)) << c.name;
    EXPECT_EQ(error, dir.File(c.name) + ": " + c.reason);
    // The check must refuse the same targets as the write, so that it can be trusted before a long
    // run.
    EXPECT_FALSE(CheckWritable(dir.File(c.name), "new", error)) << c.name;
  }
  EXPECT_EQ(Names(dir.Path()), before);
  EXPECT_EQ(dir.Read("real.txt"), "real");
  EXPECT_TRUE(fs::is_symlink(dir.File("dangling")));
  EXPECT_TRUE(fs::is_fifo(dir.File("fifo")));
  std::string error;
  EXPECT_FALSE(WriteFileSafely(dir.File("missing/f"), "x", error));
  EXPECT_NE(error.find("cannot open the folder"), std::string::npos) << error;
  // A path that ends in a slash names no file.
  EXPECT_FALSE(WriteFileSafely(dir.Path() + "/", "x", error));
}

// A write that fails half way (here the file size limit, as a full disk would) leaves the old file.
TEST(WriteFileSafely, AFailedWriteLeavesTheOldFile) {
  TestSupport::TempFolder dir;
  dir.Write("shot.png", "previous");
  const auto before = Names(dir.Path());
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over the file size limit raises SIGXFSZ, which by default ends the process; ignored, it
  // lets the write fail with an error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, since an ordinary process can raise that again but not the
  // hard one. The 5000 bytes below cannot fit in 1000.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  // The results are kept and tested after the limit is restored, because the limit would also hit
  // files the test program itself writes.
  const bool saved = WriteFileSafely(dir.File("shot.png"), std::string(5000, 'p'), error);
  const bool checked = CheckWritable(dir.File("shot.png"), std::string(5000, 'p'), error);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(checked);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(dir.Read("shot.png"), "previous");
  EXPECT_EQ(Names(dir.Path()), before);
}

TEST(WriteFileSafely, ConcurrentSavesLeaveOneWholeFile) {
  TestSupport::TempFolder dir;
  std::vector<std::string> texts;
  // Each text has its own letter and length (20000, 27919, 35838 and 43757 bytes), so a mixed or
  // cut file matches none of them.
  for (int i = 0; i < 4; ++i) texts.push_back(std::string(20000 + 7919 * i, static_cast<char>('a' + i)));
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&, i] {
      // Four threads of 30 saves each aim at the same name. Every save must succeed, whichever one
      // ends up last.
      for (int k = 0; k < 30; ++k) {
        std::string error;
        EXPECT_TRUE(WriteFileSafely(dir.File("level.json"), texts[i], error)) << error;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_NE(std::find(texts.begin(), texts.end(), dir.Read("level.json")), texts.end());
  // No temporary file may remain from any of the 120 saves.
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"level.json"});
}

TEST(CheckWritable, WritesNothing) {
  TestSupport::TempFolder dir;
  std::string error;
  EXPECT_TRUE(CheckWritable(dir.File("new.replay"), "header", error)) << error;
  dir.Write("old.replay", "kept");
  EXPECT_TRUE(CheckWritable(dir.File("old.replay"), "header", error)) << error;
  EXPECT_EQ(dir.Read("old.replay"), "kept");
  // new.replay is missing from the list: checking a name that does not exist yet must not leave a
  // file behind.
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"old.replay"});
}

}  // namespace
