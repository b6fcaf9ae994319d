// The local outlet of the measurement stand-ins (attribution, analytics,
// social app events): one JSON line per event appended to events.jsonl in
// the data folder,
//
//   {"time":"2026-12-24T07:40:01.250Z","service":"attribution","name":"Try","parameters":{"stageNum":3}}
//
// Lines come from any thread and are written whole under one mutex. A folder
// that cannot be written is logged once and play goes on (the lines are
// still kept in memory). Callers pass only what may be stored: no service
// key and no user id ever reaches this file.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using EventValue = std::variant<bool, int64_t, double, std::string>;
using EventParameters = std::vector<std::pair<std::string, EventValue>>;

class EventsLog {
 public:
  static constexpr const char* kFileName = "events.jsonl";
  static constexpr size_t kKeptLines = 4096;

  // `dataDir` "" keeps the lines in memory only.
  explicit EventsLog(std::string dataDir);

  void Append(std::string_view service, std::string_view name, const EventParameters& parameters = {});

  // The lines written so far (the last kKeptLines), for tests and summaries.
  std::vector<std::string> Lines() const;
  // "" when the events are kept in memory only.
  const std::string& path() const { return path_; }

  // One event as its JSON line, without the newline.
  static std::string Encode(std::string_view time, std::string_view service, std::string_view name,
                            const EventParameters& parameters);

 private:
  std::string path_;
  mutable std::mutex mutex_;
  bool failureLogged_ = false;
  std::deque<std::string> lines_;
};

// The JSON form of a string, quotes included.
std::string JsonQuote(std::string_view text);

}  // namespace engine
