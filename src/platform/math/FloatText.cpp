/*
 * Turns a float into text that parses back to the same value, through std::to_chars where
 * available and printf otherwise.
 */
#include "platform/math/FloatText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace Platform {

std::string Detail::FloatTextByPrintf(float v) {
  char buf[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;  // nine digits always do (and NaN never compares equal)
  }
  return buf;
}

std::string FloatText(float v) {
#ifdef __cpp_lib_to_chars
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so r.ptr has to supply the end.
  return std::string(buf, r.ptr);
#else
  return Detail::FloatTextByPrintf(v);
#endif
}

}  // namespace Platform
