/*
 * Every line goes through one shared state: into a bounded queue in memory, then to the console
 * writer or stderr if its level is high enough, then to the file if one is open. Public functions
 * that touch the state take its mutex themselves. OpenFile and RotateIfFull expect it to be held
 * already and must not lock it, because std::mutex is not recursive.
 */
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
  std::string path;
  size_t fileBytes = 0;  // size of the file being written
  size_t maxFileBytes = Log::kDefaultMaxFileBytes;
  LogLevel stderrLevel = LogLevel::Info;
  Log::ConsoleWriter console = nullptr;
};

// Append mode keeps what an earlier run wrote, and its size counts towards the cap. If the open
// fails, file stays null and Write skips the file.
void OpenFile(LogState& s) {
  s.file = s.path.empty() ? nullptr : std::fopen(s.path.c_str(), "a");
  s.fileBytes = 0;
  if (s.file && std::fseek(s.file, 0, SEEK_END) == 0) {
    const long size = std::ftell(s.file);
    if (size > 0) s.fileBytes = static_cast<size_t>(size);
  }
}

// The file at its cap becomes `<path>.1` (replacing the one before) and a
// fresh file starts, so the log never holds more than two caps' worth.
void RotateIfFull(LogState& s, size_t incoming) {
  // A line that fills the file exactly still fits: with a cap of 1000 and 50-byte lines, the 21st
  // rotates. An empty file takes even an oversized line, as rotating it would gain nothing.
  if (!s.file || s.fileBytes == 0 || s.fileBytes + incoming <= s.maxFileBytes) return;
  std::fclose(s.file);
  s.file = nullptr;
  std::rename(s.path.c_str(), (s.path + ".1").c_str());
  OpenFile(s);
}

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
  if (level >= s.stderrLevel && s.console) {
    s.console(level, line);
  } else if (level >= s.stderrLevel) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  // The extra byte is the newline, counted the same way when fileBytes grows below.
  RotateIfFull(s, line.size() + 1);
  if (s.file) {
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fputc('\n', s.file);
    std::fflush(s.file);
    s.fileBytes += line.size() + 1;
  }
}

void Log::SetFile(const std::string& path, size_t maxBytes) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.path = path;
  s.maxFileBytes = maxBytes;
  OpenFile(s);
}

std::string Log::Value(std::string_view value) {
  if (value.size() <= kMaxValueChars) return std::string(value);
  // This indexes the first byte dropped. With 299 ASCII bytes and a 3-byte character, value[300]
  // is a continuation byte, so cut moves back to 299 and the whole character goes.
  size_t cut = kMaxValueChars;
  // Back up over UTF-8 continuation bytes so no character is split.
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
  return fmt::format("{}... ({} bytes in all)", value.substr(0, cut), value.size());
}

void Log::SetStderrLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrLevel = level;
}

void Log::SetConsoleWriter(ConsoleWriter writer) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.console = writer;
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
