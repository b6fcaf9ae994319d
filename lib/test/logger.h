// The foundation library's logger: one line per call, "<prefix><tag> : <message>",
// on top of engine::Log. Tags are bracketed source names ("[ Pool ]"); a tag
// may be empty.
#pragma once

#include <string>
#include <string_view>

#include "engine/math/math.h"

namespace Orvo::Test {

class Logger {
 public:
  static inline const std::string PrefixOrvoInfo = "[ ORVO I ]";
  static inline const std::string PrefixOrvoWarning = "[ ORVO W ]";
  static inline const std::string PrefixOrvoError = "[ ORVO E ]";
  static inline const std::string PrefixOrvoDebug = "[ ORVO D ]";

  static void Info(std::string_view message, std::string_view tag = {});
  static void Warning(std::string_view message, std::string_view tag = {});
  static void Error(std::string_view message, std::string_view tag = {});
  // Written at info level, with its own prefix.
  static void Debug(std::string_view message, std::string_view tag = {});
  // "RGBA r, g, b, a" with each channel as 0-255.
  static void Color(const engine::Color& color, std::string_view tag = {});

  // The line as written, for callers that compose their own.
  static std::string Format(std::string_view prefix, std::string_view message, std::string_view tag);
};

}  // namespace Orvo::Test
