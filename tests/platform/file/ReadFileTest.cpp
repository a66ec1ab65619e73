/*
 * Checks that ReadWholeFile returns a regular file byte for byte, and that it refuses everything
 * else with an exact reason and an empty result. Each test works in its own TempFolder.
 */
#include "platform/file/ReadFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TempFolder.h"

namespace {

using Platform::ReadLimits;
using Platform::ReadWholeFile;

TEST(ReadWholeFile, ReadsARegularFileWhole) {
  TestSupport::TempFolder dir;
  std::string text(200000, 'x');
  // A zero byte in the middle shows that the text is not cut there, as a C string would be.
  text[123456] = '\0';
  dir.Write("a.bin", text);
  std::string out, reason;
  ASSERT_TRUE(ReadWholeFile(dir.File("a.bin"), out, reason)) << reason;
  EXPECT_EQ(out, text);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(dir.File("a.bin"), bytes, reason)) << reason;
  EXPECT_EQ(bytes.size(), text.size());
}

// What is not a regular file would block, never end or mean nothing: each is refused at once.
TEST(ReadWholeFile, RefusesWhatIsNotARegularFileOrTooLarge) {
  TestSupport::TempFolder dir;
  dir.Write("big.txt", std::string(2000, 'x'));
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  // Allowing streams lets a device be read, but the size limit still ends it: /dev/zero stops at 1
  // << 20 bytes. A folder is refused either way.
  struct Case {
    std::string path;
    ReadLimits limits;
    std::string reason;
  } cases[] = {
      {dir.File("missing"), {}, "cannot open the file (No such file or directory)"},
      {"", {}, "no file named"},
      {dir.Path(), {}, "a folder, not a file"},
      {dir.Path(), {.streams = true}, "a folder, not a file"},
      {dir.File("fifo"), {}, "not a regular file"},  // no writer: a blocking open would wait for ever
      {"/dev/zero", {}, "not a regular file"},
      {"/dev/zero", {.maxBytes = 1 << 20, .streams = true}, "longer than 1 MB"},
      {dir.File("big.txt"), {.maxBytes = 1000}, "larger than 1000 bytes"},
  };
  for (const Case& c : cases) {
    // Starts with old text, so an empty result proves that a failed read clears it.
    std::string out = "old", reason;
    EXPECT_FALSE(ReadWholeFile(c.path, out, reason, c.limits)) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
    EXPECT_TRUE(out.empty()) << c.path;
  }
}

}  // namespace
