#include "engine/time/clock.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace engine {
namespace {

TEST(ClockTest, LocalDayFollowsTheOffsetAcrossMidnight) {
  FakeClock clock(86400 * 10 - 60, 0);  // 23:59 UTC
  EXPECT_EQ(clock.LocalDayNumber(clock.NowUtc()), 9);
  clock.SetOffset(3600);
  EXPECT_EQ(clock.LocalDayNumber(clock.NowUtc()), 10);
  clock.SetOffsetRule([](int64_t t) { return t < 86400 * 10 ? -3600 : 0; });
  EXPECT_EQ(clock.LocalDayNumber(86400 * 10 - 60), 9);
}

}  // namespace
}  // namespace engine
