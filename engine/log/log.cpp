#include "engine/log/log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::deque<std::string> lines;
  std::FILE* file = nullptr;
  LogLevel stderrLevel = LogLevel::Info;
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: usable during static teardown
  return *state;
}

constexpr size_t kKeptLines = 4096;

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.emplace_back(line);
  if (s.lines.size() > kKeptLines) s.lines.pop_front();
  if (level >= s.stderrLevel) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file) {
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fputc('\n', s.file);
    std::fflush(s.file);
  }
}

void Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetStderrLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrLevel = level;
}

std::vector<std::string> Log::Lines() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return {s.lines.begin(), s.lines.end()};
}

bool Log::Contains(std::string_view fragment) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  for (const auto& l : s.lines)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::ClearLines() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
}

}  // namespace engine
