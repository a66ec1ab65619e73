// Floats written as text read back as the same floats, with to_chars and with the browser build's printf.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "platform/math/FloatText.h"

using namespace Platform;

namespace {

float ReadBack(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

TEST(FloatText, BothWaysReadBackExactlyAndStayShort) {
  struct Case {
    float v;
    const char* text;  // what to_chars writes
  } cases[] = {
      {0.0f, "0"},
      {1.75f, "1.75"},
      {-2.5f, "-2.5"},
      {0.1f, "0.1"},
      {1e10f, "1e+10"},
      {123456.7f, "123456.7"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FloatText(c.v), c.text);
    const std::string p = Detail::FloatTextByPrintf(c.v);
    EXPECT_EQ(ReadBack(p), c.v) << p;
    EXPECT_LE(p.size(), std::strlen(c.text) + 1) << p;  // %g may spell the exponent with one digit more
  }
  std::mt19937 bits(7);
  for (int i = 0; i < 20000; ++i) {
    const uint32_t u = bits();
    float v;
    std::memcpy(&v, &u, sizeof v);
    if (!std::isfinite(v)) continue;
    ASSERT_EQ(ReadBack(Detail::FloatTextByPrintf(v)), v) << Detail::FloatTextByPrintf(v);
    ASSERT_EQ(ReadBack(FloatText(v)), v) << FloatText(v);
  }
}

}  // namespace
