// Process-wide log. Lines come from any thread (one mutex), go to stderr and,
// once a data folder is known, to quorl.log there (rotated at a size cap).
// Tests read them back.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  static void Write(LogLevel level, std::string_view line);
  static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  static void Error(std::string_view line) { Write(LogLevel::Error, line); }

  template <class... A>
  static void Infof(fmt::format_string<A...> f, A&&... a) {
    Info(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Warningf(fmt::format_string<A...> f, A&&... a) {
    Warning(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Errorf(fmt::format_string<A...> f, A&&... a) {
    Error(fmt::format(f, std::forward<A>(a)...));
  }

  // A value from outside (a stored string, a key, a file's text) as it may
  // appear in a log line: cut at kMaxValueChars bytes (on a UTF-8 boundary)
  // with its full length, so one huge value cannot flood the log.
  static constexpr size_t kMaxValueChars = 300;
  static std::string Value(std::string_view value);

  // Appends every following line to this file ("" closes it). A file that
  // reaches maxBytes is renamed to `<path>.1` (replacing the previous one)
  // and a fresh one is started.
  static constexpr size_t kDefaultMaxFileBytes = 1024 * 1024;
  static void SetFile(const std::string& path, size_t maxBytes = kDefaultMaxFileBytes);
  // Lines below this level are not written to stderr (they are still kept).
  static void SetStderrLevel(LogLevel level);
  // Takes the lines stderr would get, with their level (a browser page hands
  // each level to its own console method; its stderr is all warnings).
  // Called under the log's lock: it must not log. Null: stderr again.
  using ConsoleWriter = void (*)(LogLevel level, std::string_view line);
  static void SetConsoleWriter(ConsoleWriter writer);

  // Lines kept in memory for tests and the headless summary (the last 4096).
  static std::vector<std::string> Lines();
  static bool Contains(std::string_view fragment);
  static void ClearLines();
};

}  // namespace engine
