// Text quoted from a file reaches the terminal escaped: it can neither move the cursor nor recolour it.
#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace {

TEST(Printable, EscapesControlsAndBrokenBytesAndKeepsText) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain text, tabs\tstay", "plain text, tabs\tstay"},
      {"build \x1b[2J\x1b[31mred", "build \\x1b[2J\\x1b[31mred"},
      {std::string("a\0b\r\n\x7f", 6), "a\\x00b\\x0d\\x0a\\x7f"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},  // UTF-8 stays
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},  // a C1 control
      {"\xff\xfe \xc3 \xe2\x82 \xc0\xaf \xed\xa0\x80", "\\xff\\xfe \\xc3 \\xe2\\x82 \\xc0\\xaf \\xed\\xa0\\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(Platform::Printable(c.in), c.out) << c.in;
}

}  // namespace
