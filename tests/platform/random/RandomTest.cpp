/*
 * Checks a seeded generator by its results alone: integer ranges are half-open, float ranges are
 * closed, and the seed fixes the whole sequence. Fixed seeds keep the sampling checks repeatable
 * from run to run.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/random/Random.h"

using namespace Platform;

namespace {

TEST(RandomTest, IntegerRangesExcludeTheUpperBoundAndReachEveryValue) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  // The possible values are -2, -1, 0, 1 and 2, hence five.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(r.Range(4, 4), 4);
  // A reversed range gives its first bound, as an empty one does.
  EXPECT_EQ(r.Range(4, 1), 4);
  for (int i = 0; i < 100; ++i) {
    // This span is 2^32 - 1, too wide for a signed int difference.
    int v = r.Range(INT32_MIN, INT32_MAX);
    ASSERT_LT(v, INT32_MAX);
  }
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
  Random r(3);
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = r.Range(0.5f, 1.5f);
    ASSERT_GE(v, 0.5f);
    ASSERT_LE(v, 1.5f);
    float u = r.Value();
    lo = std::min(lo, u);
    hi = std::max(hi, u);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  auto draw = [](uint32_t seed) {
    Random r(seed);
    std::vector<uint32_t> v;
    for (int i = 0; i < 16; ++i) v.push_back(r.NextUInt());
    return v;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
  Random a(5);
  a.NextUInt();
  a.Seed(42);
  EXPECT_EQ(a.NextUInt(), draw(42)[0]);
  EXPECT_NE(draw(0), std::vector<uint32_t>(16, 0));  // seed 0 is a valid seed
}

}  // namespace
