/*
 * Turns each call into one line of engine::Log. The level methods differ in their prefix and in
 * the engine level they write at, and share Format for the text; Color goes through Info.
 */
#include "lib/test/logger.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/log/log.h"

namespace Orvo::Test {

namespace {
// Clamps before scaling, so -0.5 gives 0 and 2 gives 255. Halves round away from zero: 0.5 becomes
// 127.5, then 128.
int Channel255(float v) {
  const float clamped = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<int>(std::lround(clamped * 255.0f));
}
}  // namespace

std::string Logger::Format(std::string_view prefix, std::string_view message, std::string_view tag) {
  // The separator is written even when the tag is empty.
  return fmt::format("{}{} : {}", prefix, tag, message);
}

void Logger::Info(std::string_view message, std::string_view tag) {
  engine::Log::Info(Format(PrefixOrvoInfo, message, tag));
}

void Logger::Warning(std::string_view message, std::string_view tag) {
  engine::Log::Warning(Format(PrefixOrvoWarning, message, tag));
}

void Logger::Error(std::string_view message, std::string_view tag) {
  engine::Log::Error(Format(PrefixOrvoError, message, tag));
}

void Logger::Debug(std::string_view message, std::string_view tag) {
  engine::Log::Info(Format(PrefixOrvoDebug, message, tag));
}

void Logger::Color(const engine::Color& color, std::string_view tag) {
  Info(fmt::format("RGBA {}, {}, {}, {}", Channel255(color.r), Channel255(color.g), Channel255(color.b),
                   Channel255(color.a)),
       tag);
}

}  // namespace Orvo::Test
