// The SDK's leveled logger. A line is written only when the configured level
// reaches it (settings missing: Error):
//   Error   "[HALCYX][ERROR] message"   error channel     level >= Error
//   Warn    "[HALCYX][WARN] message"    warning channel   level >= Warning
//   Info    "[HALCYX][INFO] message"    info channel      level >= Info
//   Debug   "[HALCYX][DEBUG] message"   info channel      level >= Debug
// The plain forms read the settings and are for the main thread; code on a
// service thread passes the level it was given when it was set up.
#pragma once

#include <string_view>

#include "publisher/core/halcyx_settings.h"

namespace Pellam {

class HalcyxLogger {
 public:
  static constexpr const char* HALCYX_TAG = "[HALCYX]";
  static constexpr const char* ERROR_TAG = "[ERROR]";
  static constexpr const char* WARN_TAG = "[WARN]";
  static constexpr const char* INFO_TAG = "[INFO]";
  static constexpr const char* DEBUG_TAG = "[DEBUG]";

  static void Error(std::string_view message);
  static void Warn(std::string_view message);
  static void Info(std::string_view message);
  static void Debug(std::string_view message);

  // Any thread: `configured` is the level in force.
  static void Write(LogLevel configured, LogLevel line, std::string_view message);
};

}  // namespace Pellam
