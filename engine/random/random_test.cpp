/*
 * Checks that equal seeds repeat the same sequence and that draws stay within their bounds,
 * including the empty range and the 0 and 100 percent cases.
 */
#include "engine/random/random.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace engine {
namespace {

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  RandomGenerator a(42), b(42), other(43);
  EXPECT_NE(a.NextU32(), other.NextU32());
  // Skips the one draw a has already made, so both generators are in step.
  b.NextU32();
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextU32(), b.NextU32());
  bool sawMax = false;
  for (int i = 0; i < 1000; ++i) {
    int r = a.Range(0, 3);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 3);
    float f = a.Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
    sawMax |= r == 2;
  }
  EXPECT_TRUE(sawMax);
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_FALSE(a.Percent(0));
  EXPECT_TRUE(a.Percent(100));
}

}  // namespace
}  // namespace engine
