/*
 * Filters SDK log lines by level and sends them to the engine log with their tags. The four plain
 * forms look up the configured level on each call, so a changed setting counts from the next line,
 * and all pass through Write.
 */
#include "publisher/core/halcyx_logger.h"

#include <string>

#include "engine/log/log.h"

namespace Pellam {

void HalcyxLogger::Write(LogLevel configured, LogLevel line, std::string_view message) {
  // Compares the numbers of the levels: a Warning line (2) passes at 2, 3 or 4. A configured None
  // (0) stops all four kinds.
  if (line == LogLevel::None || static_cast<uint8_t>(configured) < static_cast<uint8_t>(line)) return;
  std::string text = HALCYX_TAG;
  switch (line) {
    case LogLevel::Error:
      engine::Log::Error(text + ERROR_TAG + " " + std::string(message));
      return;
    case LogLevel::Warning:
      engine::Log::Warning(text + WARN_TAG + " " + std::string(message));
      return;
    case LogLevel::Info:
      engine::Log::Info(text + INFO_TAG + " " + std::string(message));
      return;
    case LogLevel::Debug:
      engine::Log::Info(text + DEBUG_TAG + " " + std::string(message));
      return;
    case LogLevel::None:
      return;
  }
}

void HalcyxLogger::Error(std::string_view message) { Write(ConfiguredLogLevel(), LogLevel::Error, message); }
void HalcyxLogger::Warn(std::string_view message) { Write(ConfiguredLogLevel(), LogLevel::Warning, message); }
void HalcyxLogger::Info(std::string_view message) { Write(ConfiguredLogLevel(), LogLevel::Info, message); }
void HalcyxLogger::Debug(std::string_view message) { Write(ConfiguredLogLevel(), LogLevel::Debug, message); }

}  // namespace Pellam
