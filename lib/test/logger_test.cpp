/*
 * Checks the exact text Logger leaves in engine::Log for its four levels, an empty tag and a
 * colour. Each check clears the log, writes once and compares the last line.
 */
#include "lib/test/logger.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"

namespace {

TEST(LoggerTest, LinesHavePrefixTagSeparatorAndMessage) {
  struct Case {
    // A function pointer carries no default arguments, so the tag has to be passed in each call.
    void (*write)(std::string_view, std::string_view);
    const char* expected;
  };
  const Case cases[] = {
      {&Orvo::Test::Logger::Info, "[ ORVO I ][ Pool ] : no pool named bullet"},
      {&Orvo::Test::Logger::Warning, "[ ORVO W ][ Pool ] : no pool named bullet"},
      {&Orvo::Test::Logger::Error, "[ ORVO E ][ Pool ] : no pool named bullet"},
      {&Orvo::Test::Logger::Debug, "[ ORVO D ][ Pool ] : no pool named bullet"},
  };
  for (const Case& c : cases) {
    engine::Log::ClearLines();
    c.write("no pool named bullet", "[ Pool ]");
    // Stops the test here if nothing was written, as back() needs a line to return.
    ASSERT_FALSE(engine::Log::Lines().empty());
    EXPECT_EQ(engine::Log::Lines().back(), c.expected);
  }
}

TEST(LoggerTest, EmptyTagKeepsTheSeparator) {
  engine::Log::ClearLines();
  Orvo::Test::Logger::Info("hello");
  ASSERT_FALSE(engine::Log::Lines().empty());
  EXPECT_EQ(engine::Log::Lines().back(), "[ ORVO I ] : hello");
}

TEST(LoggerTest, ColorListsChannelsAs255) {
  engine::Log::ClearLines();
  Orvo::Test::Logger::Color(engine::Color(1, 0.5f, 0, 0.2f), "[ Tint ]");
  ASSERT_FALSE(engine::Log::Lines().empty());
  // 0.5 * 255 = 127.5 rounds up to 128, and 0.2 * 255 gives 51.
  EXPECT_EQ(engine::Log::Lines().back(), "[ ORVO I ][ Tint ] : RGBA 255, 128, 0, 51");
}

}  // namespace
