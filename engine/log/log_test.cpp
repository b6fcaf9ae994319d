// The log file: rotated at its size cap, one previous file kept; values from
// outside cut to a readable length.
#include "engine/log/log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LogFile, IsRotatedAtItsCapKeepingOnePreviousFile) {
  std::string dir = (fs::temp_directory_path() / "log_test_XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/quorl.log";
  Log::SetStderrLevel(LogLevel::Error);
  Log::SetFile(path, 1000);
  for (int i = 0; i < 100; ++i) Log::Infof("line {:03} {}", i, std::string(40, '.'));
  Log::SetFile("");
  Log::SetStderrLevel(LogLevel::Info);

  EXPECT_LE(fs::file_size(path), 1000u);
  EXPECT_LE(fs::file_size(path + ".1"), 1000u);
  EXPECT_FALSE(fs::exists(path + ".2")) << "only one previous file is kept";
  const std::string current = ReadText(path);
  const std::string previous = ReadText(path + ".1");
  EXPECT_NE(current.find("line 099"), std::string::npos) << "the newest line is in the current file";
  EXPECT_EQ(current.find("line 000"), std::string::npos);
  EXPECT_EQ(previous.find("line 000"), std::string::npos) << "the oldest lines are gone";
  // The previous file ends where the current one begins: no line is split or lost between them.
  const std::string lastOfPrevious = previous.substr(previous.rfind("line "), 8);
  const int next = std::stoi(lastOfPrevious.substr(5)) + 1;
  EXPECT_EQ(current.rfind(fmt::format("line {:03}", next), 0), 0u) << current.substr(0, 20);

  // A later launch appends to the current file and keeps counting its size.
  Log::SetFile(path, 1000);
  Log::Info("after relaunch");
  Log::SetFile("");
  EXPECT_LE(fs::file_size(path), 1000u);
  EXPECT_NE(ReadText(path).find("after relaunch"), std::string::npos);
  fs::remove_all(dir);
}

// A console writer gets stderr's lines with their levels, below the stderr
// level none; without one they go to stderr again.
std::vector<std::pair<LogLevel, std::string>> consoleLines;

TEST(LogConsole, GetsEachLineAtOrAboveTheStderrLevelWithItsLevel) {
  consoleLines.clear();
  Log::SetConsoleWriter([](LogLevel level, std::string_view line) { consoleLines.emplace_back(level, line); });
  Log::SetStderrLevel(LogLevel::Info);
  Log::Debug("console debug");
  Log::Info("console info");
  Log::Warning("console warning");
  Log::Error("console error");
  Log::SetStderrLevel(LogLevel::Warning);
  Log::Info("console info below the level");
  Log::SetConsoleWriter(nullptr);
  Log::SetStderrLevel(LogLevel::Info);
  Log::Error("console error to stderr");
  const std::vector<std::pair<LogLevel, std::string>> expected = {
      {LogLevel::Info, "console info"}, {LogLevel::Warning, "console warning"}, {LogLevel::Error, "console error"}};
  EXPECT_EQ(consoleLines, expected);
  EXPECT_TRUE(Log::Contains("console info below the level"));  // still kept
}

TEST(LogValue, LongValuesAreCutOnACharacterBoundaryWithTheirLength) {
  struct Case {
    std::string value;
    std::string expected;
  };
  const std::string limit(Log::kMaxValueChars, 'a');
  const std::string korean = std::string(Log::kMaxValueChars - 1, 'a') + "한";  // 3 bytes across the cut
  const Case cases[] = {
      {"short", "short"},
      {limit, limit},
      {limit + "b", limit + "... (301 bytes in all)"},
      {korean, std::string(Log::kMaxValueChars - 1, 'a') + "... (302 bytes in all)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.size());
    EXPECT_EQ(Log::Value(c.value), c.expected);
  }
}

}  // namespace
}  // namespace engine
