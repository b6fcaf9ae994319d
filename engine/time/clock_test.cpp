/*
 * Checks local day numbers around midnight with a fake clock, and frame laps against real sleeps.
 */
#include "engine/time/clock.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace engine {
namespace {

TEST(ClockTest, LocalDayFollowsTheOffsetAcrossMidnight) {
  // 863940 s falls in day 9; an hour's offset makes it 867540, in day 10.
  FakeClock clock(86400 * 10 - 60, 0);  // 23:59 UTC
  EXPECT_EQ(clock.LocalDayNumber(clock.NowUtc()), 9);
  clock.SetOffset(3600);
  EXPECT_EQ(clock.LocalDayNumber(clock.NowUtc()), 10);
  clock.SetOffsetRule([](int64_t t) { return t < 86400 * 10 ? -3600 : 0; });
  EXPECT_EQ(clock.LocalDayNumber(86400 * 10 - 60), 9);
}

TEST(FrameClockTest, LapsMeasureTheTimeBetweenThemAndNeverGoBack) {
  FrameClock clock;
  FrameClock::Sleep(0.01);
  const double first = clock.Lap();
  // The bound sits slightly under the 10 ms requested, leaving room for timer rounding.
  EXPECT_GE(first, 0.0095) << "at least the time slept";
  EXPECT_LT(clock.SinceLap(), first) << "a new lap began";
  for (int i = 0; i < 100; ++i) EXPECT_GE(clock.Lap(), 0.0);
  FrameClock::Sleep(-1);  // nothing to wait for
}

}  // namespace
}  // namespace engine
