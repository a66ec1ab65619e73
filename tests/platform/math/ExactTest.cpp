// The build-independent maths: within about an ulp of the correctly rounded result (taken from the double
// library functions, far more precise than a float), the special values the standard gives, and a pinned
// checksum of their bits, which every build must reproduce.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "platform/math/Exact.h"

namespace {

namespace M = Platform::Mathf;

// Copies the bytes with memcpy because reading a float through an integer pointer is undefined
// behaviour. Comparing bits is stricter than ==, which holds 0 and -0 equal.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

/// Distance in ulps between ours and the double reference rounded to float.
double Ulps(float ours, double reference) {
  // Equal values return early, which also covers two equal infinities, whose difference would be
  // NaN.
  const float want = static_cast<float>(reference);
  if (ours == want) return 0.0;
  const float ulp = std::nextafter(std::fabs(want), std::numeric_limits<float>::infinity()) - std::fabs(want);
  // The error is taken against the unrounded reference. If the reference lies 0.3 of a gap above
  // want, the next float up scores 0.7 and the next one down 1.3.
  return std::fabs(static_cast<double>(ours) - reference) / ulp;
}

struct Case {
  const char* name;
  std::function<float(float)> ours;
  std::function<double(double)> reference;
  float lo, hi;
};

TEST(Exact, EachFunctionStaysWithinAnUlpOverItsRange) {
  // Constants such as double{0.7f} widen the float, so the reference gets the very argument that
  // ours got; a plain 0.7 would be a different number.
  const Case cases[] = {
      {"Sin", M::Sin, [](double x) { return std::sin(x); }, -100.0f, 100.0f},
      {"Cos", M::Cos, [](double x) { return std::cos(x); }, -100.0f, 100.0f},
      {"Tan", M::Tan, [](double x) { return std::tan(x); }, -1.5f, 1.5f},
      {"Asin", M::Asin, [](double x) { return std::asin(x); }, -1.0f, 1.0f},
      {"Acos", M::Acos, [](double x) { return std::acos(x); }, -1.0f, 1.0f},
      {"Atan", M::Atan, [](double x) { return std::atan(x); }, -50.0f, 50.0f},
      {"Atan2 (y, 0.7)", [](float y) { return M::Atan2(y, 0.7f); },
       [](double y) { return std::atan2(y, double{0.7f}); }, -20.0f, 20.0f},
      {"Atan2 (y, -0.7)", [](float y) { return M::Atan2(y, -0.7f); },
       [](double y) { return std::atan2(y, double{-0.7f}); }, -20.0f, 20.0f},
      {"Exp", M::Exp, [](double x) { return std::exp(x); }, -80.0f, 80.0f},
      {"Log", M::Log, [](double x) { return std::log(x); }, 1e-30f, 1e30f},
      {"Log2", M::Log2, [](double x) { return std::log2(x); }, 1e-6f, 4096.0f},
      {"Pow (x, 2.4)", [](float x) { return M::Pow(x, 2.4f); }, [](double x) { return std::pow(x, double{2.4f}); },
       0.0f, 30.0f},
      {"Pow (2, x)", [](float x) { return M::Pow(2.0f, x); }, [](double x) { return std::exp2(x); }, -20.0f, 20.0f},
      {"Cbrt", M::Cbrt, [](double x) { return std::cbrt(x); }, -1000.0f, 1000.0f},
  };
  for (const Case& c : cases) {
    double worst = 0.0;
    float at = 0.0f;
    constexpr int kSteps = 200000;
    for (int i = 0; i <= kSteps; ++i) {
      // Both ends of the range are sampled. For Sin the step is 200 / 200000 = 0.001, and every i
      // up to 200000 is exact as a float.
      const float x = c.lo + (c.hi - c.lo) * static_cast<float>(i) / kSteps;
      const double u = Ulps(c.ours(x), c.reference(x));
      if (u > worst) worst = u, at = x;
    }
    // One check per function after the sweep, so a failure prints the worst argument once and not
    // a line per sample.
    EXPECT_LE(worst, 1.0) << c.name << " is " << worst << " ulps off at " << at;
  }
}

TEST(Exact, SpecialValuesAreTheStandardOnes) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // Halving or quartering a float of this size is exact, so pi / 2 and pi / 4 below can be
  // compared with ==.
  const float pi = 3.14159265358979f;
  EXPECT_EQ(M::Sin(0.0f), 0.0f);
  EXPECT_EQ(M::Cos(0.0f), 1.0f);
  EXPECT_TRUE(std::isnan(M::Sin(inf)) && std::isnan(M::Cos(nan)) && std::isnan(M::Tan(-inf)));
  EXPECT_EQ(M::Atan2(0.0f, 1.0f), 0.0f);
  // With a negative x the sign of a zero y picks the side of the cut: +0 gives pi, -0 gives -pi.
  EXPECT_EQ(M::Atan2(0.0f, -1.0f), pi);
  EXPECT_EQ(M::Atan2(-0.0f, -1.0f), -pi);
  EXPECT_EQ(M::Atan2(1.0f, 0.0f), pi / 2);
  EXPECT_EQ(M::Atan2(-1.0f, 0.0f), -pi / 2);
  EXPECT_EQ(M::Atan2(1.0f, inf), 0.0f);
  EXPECT_EQ(M::Atan2(inf, inf), pi / 4);
  EXPECT_TRUE(std::isnan(M::Atan2(nan, 1.0f)));
  EXPECT_TRUE(std::isnan(M::Asin(1.5f)) && std::isnan(M::Acos(-1.01f)));
  EXPECT_EQ(M::Acos(1.0f), 0.0f);
  EXPECT_EQ(M::Asin(1.0f), pi / 2);
  EXPECT_EQ(M::Exp(0.0f), 1.0f);
  EXPECT_EQ(M::Exp(-inf), 0.0f);
  // e^100 is about 2.7e43, beyond the largest float of about 3.4e38, so the result overflows to
  // infinity.
  EXPECT_EQ(M::Exp(100.0f), inf);
  EXPECT_EQ(M::Log(1.0f), 0.0f);
  EXPECT_EQ(M::Log(0.0f), -inf);
  EXPECT_TRUE(std::isnan(M::Log(-1.0f)));
  // ldexp makes exact powers of two, whose logarithm must be the exact integer, not merely one
  // within an ulp.
  for (int k = -20; k <= 20; ++k) EXPECT_EQ(M::Log2(std::ldexp(1.0f, k)), static_cast<float>(k)) << k;
  EXPECT_EQ(M::Pow(-2.0f, 3.0f), -8.0f);
  EXPECT_EQ(M::Pow(-2.0f, 2.0f), 4.0f);
  EXPECT_TRUE(std::isnan(M::Pow(-2.0f, 0.5f)));
  EXPECT_EQ(M::Pow(0.0f, 2.0f), 0.0f);
  EXPECT_EQ(M::Pow(nan, 0.0f), 1.0f);
  EXPECT_EQ(M::Cbrt(-27.0f), -3.0f);
  EXPECT_EQ(M::Cbrt(8.0f), 2.0f);
}

TEST(Exact, EveryBuildGivesTheSameBits) {
  // A checksum over many arguments of each function: the value is this code's, on every compiler and
  // platform. If it changes, every replay changes with it.
  uint64_t h = 14695981039346656037ull;
  // Each value is mixed in and then multiplied, so order counts: adding, dropping or swapping
  // calls below changes the sum even when the maths is unchanged.
  auto add = [&](float f) { h = (h ^ Bits(f)) * 1099511628211ull; };
  for (int i = -5000; i <= 5000; ++i) {
    // x runs from -61.85 to 61.85, so x / 62 below stays inside the -1 to 1 that Asin and Acos
    // accept.
    const float x = static_cast<float>(i) * 0.01237f;
    float s, c;
    M::SinCos(x, s, c);
    add(s);
    add(c);
    add(M::Tan(x * 0.1f));
    // The second argument changes sign at x = 2.6, so both half planes are covered.
    add(M::Atan2(x, 1.3f - x * 0.5f));
    add(M::Asin(x / 62.0f));
    add(M::Acos(x / 62.0f));
    add(M::Exp(x * 0.1f));
    // The offset keeps the argument above zero when i is 0, where Log would give -infinity.
    add(M::Log(std::fabs(x) + 0.001f));
    add(M::Pow(std::fabs(x), 1.7f));
    add(M::Cbrt(x));
  }
  EXPECT_EQ(h, 0x934f560e90d83d21u) << std::hex << h;
}

}  // namespace
