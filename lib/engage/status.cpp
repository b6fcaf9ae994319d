/*
 * Keeps launch count, play time and retention day in Prefs and serves them through Status. Status
 * attaches one counter component for each to its own object, and its getters go through the same
 * accessors, so a counter is found or added before it is read. LaunchApp takes its number from a
 * LaunchRecord held by the engine, which outlives scenes and keeps a second Status from counting
 * again. PlayTime adds seconds in a routine and saves at pause and quit, while Retention fixes its
 * day when created.
 */
#include "lib/engage/status.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <memory>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "lib/remote/remote_config.h"
#include "lib/test/logger.h"
#include "lib/util/util.h"

namespace Orvo::Application {

namespace {

// Analytics count as initialised until the analytics facades arrive; the
// event goes to the log in their line format.
bool IsAnalyticsInitialised() { return true; }
void LogAnalyticsEvent(std::string_view name, int value) {
  Orvo::Test::Logger::Info(fmt::format("{} {}", name, value), "[ Analytics ]");
}

// A whole, non-negative decimal int, nothing around it.
std::optional<int> ParseSeconds(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Each test catches a different input: "12s" stops before the end, "99999999999" sets an
  // out-of-range error, and "-5" parses but is negative. A leading space or plus sign is an error
  // as well.
  if (text.empty() || error != std::errc() || stop != end || value < 0) return std::nullopt;
  return value;
}

// Tries the cached reference, then a counter already on the object, and adds one only when both
// fail, so a counter placed there by the scene is reused rather than doubled.
template <class T>
T& Attached(engine::Component& owner, engine::Ref<T>& slot) {
  if (T* existing = slot.get()) return *existing;
  T* counter = owner.sceneObject()->GetComponent<T>();
  if (!counter) counter = owner.sceneObject()->AddComponent<T>();
  slot = counter;
  return *counter;
}

}  // namespace

// ---- LaunchApp ----

namespace {
// This process's launch, counted once however many scenes bring a Status
// (a splash and then the game scene), held by the running engine.
class LaunchRecord final : public engine::System {
 public:
  int count = 0;  // 0: not counted yet
  bool eventLogged = false;
  static LaunchRecord& Of(engine::Engine& engine) {
    if (auto* r = engine.Get<LaunchRecord>()) return *r;
    return *engine.Add(std::make_unique<LaunchRecord>());
  }
};
}  // namespace

void LaunchApp::onCreate() {
  LaunchRecord& record = LaunchRecord::Of(engine::Engine::Current());
  // Only the first LaunchApp in this engine touches the store: a stored 4 becomes 5, and later
  // ones copy 5 from the record.
  if (record.count == 0) {
    if (!engine::Prefs::HasKey(launchCounterKey)) engine::Prefs::SetInt(launchCounterKey, 0);
    record.count = engine::Prefs::GetInt(launchCounterKey, 0) + 1;
    engine::Prefs::SetInt(launchCounterKey, record.count);
  }
  count = record.count;
}

void LaunchApp::onStart() { Orvo::Util::Util::StartRoutineSingleton(*this, launchRoutine_, LogLaunchWhenReady()); }

engine::Routine LaunchApp::LogLaunchWhenReady() {
  while (true) {
    // Fetched again on each round, since the configuration object may appear after this routine
    // starts. There is no time limit: without a fetch the wait goes on and no event is logged.
    Orvo::Third::RemoteConfig* remote = Orvo::Third::RemoteConfig::Instance();
    if (remote && remote->IsUpdated() && IsAnalyticsInitialised()) break;
    co_await engine::WaitForSecondsRealtime(recheckSeconds);
  }
  LaunchRecord& record = LaunchRecord::Of(engine::Engine::Current());
  // Checked after the wait because several LaunchApp routines can be waiting at once. No
  // suspension lies between test and set, so just one of them logs.
  if (record.eventLogged) co_return;
  record.eventLogged = true;
  LogAnalyticsEvent("Launch", count);
}

// ---- PlayTime ----

void PlayTime::onCreate() {
  if (!engine::Prefs::HasKey(totalPlayTimeKey)) engine::Prefs::SetString(totalPlayTimeKey, "0");
  const std::string stored = engine::Prefs::GetString(totalPlayTimeKey, "0");
  if (std::optional<int> seconds = ParseSeconds(stored)) {
    totalPlayTime = *seconds;
  } else {
    Orvo::Test::Logger::Error(
        fmt::format("\"{}\" holds \"{}\", not a number of seconds: counting from 0", totalPlayTimeKey, stored),
        "[ PlayTime ]");
    totalPlayTime = 0;
    // Replaces the bad text at once, so the next launch does not report it again.
    Save();
  }
  instantPlayTime = 0;
}

void PlayTime::onStart() { Orvo::Util::Util::StartRoutineSingleton(*this, countRoutine_, Count()); }

engine::Routine PlayTime::Count() {
  lastRealtimeSinceStartup = engine::Time::realtimeSinceStartup();
  while (true) {
    co_await engine::WaitForSecondsRealtime(1.0f);
    const float now = engine::Time::realtimeSinceStartup();
    // Subtracts truncated times instead of truncating the difference, so fractions are not lost.
    // Waking at 1.95 and 3.0 after a start at 0.9 adds 1 and then 2; truncating each gap of 1.05
    // would add only 2 in all.
    const int seconds = static_cast<int>(now) - static_cast<int>(lastRealtimeSinceStartup);
    // Keeps the total from overflowing by leaving out seconds that no longer fit. The session
    // counter grows in step from 0 and so stays within the total, which makes one test enough for
    // both.
    if (seconds > 0 && totalPlayTime <= std::numeric_limits<int>::max() - seconds) {
      totalPlayTime += seconds;
      instantPlayTime += seconds;
    }
    lastRealtimeSinceStartup = now;
  }
}

void PlayTime::onAppPause(bool paused) {
  if (paused) {
    Save();
  } else {
    // The time away is not play time: count from the return on.
    lastRealtimeSinceStartup = engine::Time::realtimeSinceStartup();
  }
}

void PlayTime::onAppQuit() { Save(); }

void PlayTime::Save() { engine::Prefs::SetString(totalPlayTimeKey, std::to_string(totalPlayTime)); }

// ---- Retention ----

void Retention::onCreate() {
  if (!engine::Prefs::HasKey(retentionStampKey))
    engine::Prefs::SetString(retentionStampKey, Orvo::Util::Util::ToBinaryDateText(Orvo::Util::Util::GetToday(0)));
  // Marks the day as not computed, so the call below works it out now and later reads return that
  // value.
  day = -1;
  Day();
}

int64_t Retention::DayZero() {
  const std::string stamp = engine::Prefs::GetString(retentionStampKey);
  if (std::optional<int64_t> zero = Orvo::Util::Util::FromBinaryDateText(stamp)) return *zero;
  const int64_t today = Orvo::Util::Util::GetToday(0);
  Orvo::Test::Logger::Error(
      fmt::format("\"{}\" holds \"{}\", not a date: today is day zero from now on", retentionStampKey, stamp),
      "[ Retention ]");
  engine::Prefs::SetString(retentionStampKey, Orvo::Util::Util::ToBinaryDateText(today));
  return today;
}

int Retention::Day() {
  // Computed days are clamped to 0 or more, so -1 cannot be mistaken for a result.
  if (day != -1) return day;
  const int64_t zero = DayZero();
  // Both sides are local wall-clock times, so a change of the UTC offset does not shift the count.
  const int64_t days = Orvo::Util::Util::WholeDaysBetween(zero, engine::Engine::Current().clock().NowLocal());
  // A clock turned back reads as day 0.
  day = static_cast<int>(std::clamp<int64_t>(days, 0, std::numeric_limits<int>::max()));
  return day;
}

// ---- Status ----

void Status::Describe(engine::Fields<Status>& f) {
  f("targetResolution", &Status::targetResolution);
  f("targetFrameRate", &Status::targetFrameRate);
}

void Status::onCreate() {
  // These three calls are made for their effect of attaching the counters; the returned references
  // are not needed here.
  PlayTimeCounter();
  LaunchAppCounter();
  RetentionCounter();
  engine::Time::SetTargetFrameRate(targetFrameRate);
}

PlayTime& Status::PlayTimeCounter() { return Attached(*this, playTimeCounter); }
LaunchApp& Status::LaunchAppCounter() { return Attached(*this, launchAppCounter); }
Retention& Status::RetentionCounter() { return Attached(*this, retention); }

int Status::TotalPlayTime() { return PlayTimeCounter().totalPlayTime; }
int Status::InstantPlayTime() { return PlayTimeCounter().instantPlayTime; }
int Status::LaunchCount() { return LaunchAppCounter().count; }
int Status::RetentionDay() { return RetentionCounter().Day(); }
// A second launch on the first day is already false, while a first launch left running past
// midnight stays true because the day is cached.
bool Status::IsFTUE() { return LaunchCount() == 1 && RetentionDay() == 0; }

}  // namespace Orvo::Application
