/*
 * Turns measurement events into JSON lines and keeps them in a bounded list in memory and, when a
 * data folder was given, in a file. Append stamps the time and calls Encode, which quotes its
 * strings through JsonQuote, then takes the mutex that guards the list, the failure flag and the
 * file write. Lines copies the list under the same mutex.
 */
#include "engine/services/events_log.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/log/log.h"

namespace engine {

namespace {

std::string UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // The remainder is the part within the current second: 1250 ms since the epoch leaves 250,
  // printed as .250.
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(millis));
}

std::string EncodeValue(const EventValue& v) {
  if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (const int64_t* i = std::get_if<int64_t>(&v)) return fmt::format("{}", *i);
  // JSON has no NaN or infinity, so null stands in for them and the line still parses.
  if (const double* d = std::get_if<double>(&v)) return std::isfinite(*d) ? fmt::format("{}", *d) : "null";
  return JsonQuote(std::get<std::string>(v));
}

}  // namespace

std::string JsonQuote(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    // Where char is signed, the bytes of non-ASCII UTF-8 text are negative and would pass the
    // control character test below. As unsigned values they are 0x80 or more and are copied
    // unchanged.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += fmt::format("\\u{:04x}", c);
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

EventsLog::EventsLog(std::string dataDir) {
  if (!dataDir.empty()) path_ = (std::filesystem::path(dataDir) / kFileName).string();
}

std::string EventsLog::Encode(std::string_view time, std::string_view service, std::string_view name,
                              const EventParameters& parameters) {
  std::string line = fmt::format(R"({{"time":{},"service":{},"name":{},"parameters":{{)", JsonQuote(time),
                                 JsonQuote(service), JsonQuote(name));
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (i > 0) line += ',';
    line += JsonQuote(parameters[i].first);
    line += ':';
    line += EncodeValue(parameters[i].second);
  }
  return line + "}}";
}

void EventsLog::Append(std::string_view service, std::string_view name, const EventParameters& parameters) {
  // Encoding touches no shared state and stays outside the lock, so lines from two threads can be
  // stored in another order than their times.
  std::string line = Encode(UtcNow(), service, name, parameters);
  std::lock_guard lock(mutex_);
  lines_.push_back(line);
  if (lines_.size() > kKeptLines) lines_.pop_front();
  if (path_.empty()) return;
  std::FILE* f = std::fopen(path_.c_str(), "ab");
  const bool written = f && std::fputs((line + "\n").c_str(), f) >= 0;
  if (f) std::fclose(f);
  // Only the first failure is logged, but each later event still tries the file again.
  if (!written && !failureLogged_) {
    failureLogged_ = true;
    Log::Warningf("[ Events ] cannot write {}: events are kept in memory only", path_);
  }
}

std::vector<std::string> EventsLog::Lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}

}  // namespace engine
