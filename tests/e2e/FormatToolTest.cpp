// dustopolis-format rewrites a data file in the writer's layout and nothing else: a file it cannot read
// back exactly is refused and left as it was.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

// Each case runs the same round: write the text to data.json, run the tool on it through the shell
// with its error stream sent to err.txt, then check the exit status, the file's bytes and the
// message.
TEST(FormatTool, RewritesTheLayoutAndRefusesWhatItWouldChangeOrDrop) {
  const fs::path dir = fs::path(::testing::TempDir()) / "dustopolis_format_tool";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const struct {
    const char* name;
    std::string text;
    int status;
    std::string after;  // empty: left as it was
    // Expected to follow the file's path directly on the error stream; empty means nothing may be
    // printed there.
    std::string error;
  } cases[] = {
      {"layout", "{\"type\":\"Game::IntValue\",\"initialValue\":3}", 0,
       "{\n  \"type\": \"Game::IntValue\",\n  \"initialValue\": 3\n}\n", ""},
      {"two documents", "{\"objects\": []}\n{\"objects\": [{\"name\": \"B\"}]}\n", 1, "", ": line 2, column 1: "},
      {"merge marker", "{\"objects\": []}\n>>>>>>> theirs\n", 1, "", ": line 2, column 1: "},
      {"inexact number", "{\"type\": \"Game::FloatValue\", \"initialValue\": 0.1234567891}\n", 1, "",
       ": /initialValue: the number 0.1234567891 is not held exactly in single precision"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "data.json";
    // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
    // closed before the tool opens the file.
    std::ofstream(file, std::ios::binary) << c.text;
    const fs::path err = dir / "err.txt";
    const std::string cmd =
        std::string("'") + DUSTOPOLIS_FORMAT_EXE + "' '" + file.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(cmd.c_str());
    // WEXITSTATUS has a meaning only for a process that exited by itself, so a tool killed by a
    // signal stops the test here.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), c.status);
    EXPECT_EQ(TestSupport::ReadFile(file), c.after.empty() ? c.text : c.after);
    const std::string printed = TestSupport::ReadFile(err);
    if (c.error.empty()) {
      EXPECT_EQ(printed, "");
    } else {
      // Looking backwards from position 0 can match only at the start, so this is a prefix check
      // and the rest of the message stays free.
      EXPECT_EQ(printed.rfind(file.string() + c.error, 0), 0u) << printed;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
