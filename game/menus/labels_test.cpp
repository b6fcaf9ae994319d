/*
 * Pins the exact text of the number format and the words of the English table, including what an
 * index without a word gives.
 */
#include "game/menus/labels.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

// 999.96 becomes 10000 tenths, so the carry adds a digit before the grouping runs. -0.01 rounds to
// 0 tenths and must lose its sign.
TEST(LabelsTest, N1HasOneDecimalAndGroupsThousands) {
  struct Case {
    double value;
    const char* text;
  };
  // Calibres as the rifle page shows them: caliber x 127.
  for (const Case c :
       {Case{0.01f * 127.0, "1.3"}, Case{0.025f * 127.0, "3.2"}, Case{10 * 127.0, "1,270.0"}, Case{0, "0.0"},
        Case{999.96, "1,000.0"}, Case{1234567.85, "1,234,567.9"}, Case{-3.15, "-3.2"}, Case{-0.01, "0.0"}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FormatN1(c.value), c.text);
  }
}

TEST(LabelsTest, TheMenuWordsAreEnglishAndAnUnknownIndexReadsEmpty) {
  EXPECT_EQ(GetTranslated(INDEX_SOUND), "Sound");
  EXPECT_EQ(GetTranslated(INDEX_HAPTIC), "Haptic");
  EXPECT_EQ(GetTranslated(INDEX_ON), "ON");
  EXPECT_EQ(GetTranslated(INDEX_OFF), "OFF");
  EXPECT_EQ(GetTranslated(INDEX_SPEED), "Speed");
  EXPECT_EQ(GetTranslated(INDEX_SIZE), "Size");
  // Index 4 lies inside the table but its word is empty; -1 and 99 lie outside it.
  EXPECT_EQ(GetTranslated(4), "");
  EXPECT_EQ(GetTranslated(-1), "");
  EXPECT_EQ(GetTranslated(99), "");
}

}  // namespace
}  // namespace quorl
