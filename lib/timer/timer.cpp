/*
 * Turns a stored UTC start into finished periods and a live hour, minute and second display.
 * StartTic launches Tic, which takes the rest from the clock once and then lowers it by one per
 * second; each value goes through Toc, which either shows it or reports the completion and stores
 * a new start. restSec carries the state between these steps, and onCreate must run first because
 * it builds the key under which the start is kept.
 */
#include "lib/timer/timer.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "lib/util/util.h"

namespace Orvo::Scheduler {

void Timer::Describe(engine::Fields<Timer>& f) {
  f("id", &Timer::id);
  f("time", &Timer::time);
  f("startOnEnable", &Timer::startOnEnable);
  f("maxSaveInvoke", &Timer::maxSaveInvoke);
}

void Timer::onCreate() {
  prefKey = prefKeyPrefix + id;
  HandleColdStart();
}

// Writes the key when it is absent and leaves an existing stamp alone: replacing that at launch
// would lose the periods that ran while the game was closed.
void Timer::HandleColdStart() {
  if (!engine::Prefs::HasKey(prefKey)) engine::Prefs::SetString(prefKey, "0");
}

void Timer::onEnable() {
  if (startOnEnable) StartTic();
}

void Timer::onAppPause(bool paused) {
  if (paused) {
    Util::Util::StopRoutineSingleton(*this, tic);
    tic = {};
  } else {
    StartTic();
  }
}

bool Timer::HasValidPeriod() {
  if (time > 0) return true;
  // The completion count divides by the period.
  if (!loggedBadTime)
    engine::Log::Error(fmt::format("[ Timer ] \"{}\" has time {}: a period must be at least one second; it never ticks",
                                   sceneObject() ? sceneObject()->name() : id, time));
  loggedBadTime = true;
  return false;
}

void Timer::StartTic() {
  if (!HasValidPeriod()) return;
  Util::Util::StartRoutineSingleton(*this, tic, Tic());
}

engine::Routine Timer::Tic() {
  UpdateRestSecond();
  Toc();
  while (true) {
    co_await engine::WaitForSecondsRealtime(1.0f);
    restSec -= 1;
    Toc();
  }
}

// The rest may be 0 or negative: with a period of 60 and 150 s passed it is -90, from which
// ReportCompleted derives 1 + 90 / 60 = 2.
void Timer::UpdateRestSecond() {
  const std::optional<int64_t> passed = GetPassedSecond();
  restSec = passed ? time - *passed : time;
}

std::optional<int64_t> Timer::GetPassedSecond() {
  const int64_t now = engine::Engine::Current().clock().NowUtc();
  const std::string stored = engine::Prefs::GetString(prefKey, "0");
  if (const std::optional<int64_t> start = Util::Util::FromBinaryDateTextUtc(stored)) return now - *start;
  engine::Log::Error(fmt::format(
      "[ Timer ] stored {} \"{}\" is not a date; a full period starts now and no period is granted", prefKey, stored));
  engine::Prefs::SetString(prefKey, Util::Util::ToBinaryDateTextUtc(now));
  return std::nullopt;
}

void Timer::Toc() {
  if (restSec > 0) {
    Set(restSec);
    return;
  }
  // Handlers run before the new start is stored, so during the report the old stamp and a rest of
  // 0 or less still stand.
  ReportCompleted();
  Reset();
}

void Timer::ReportCompleted() {
  // restSec <= 0 here and time > 0, so the count is at least 1 and at most
  // about 3e11 (a start in year 1): it fits int64; only the int handed to
  // the handlers needs the saturation.
  const int64_t completed = 1 + (-restSec) / time;
  const int64_t reported = maxSaveInvoke != 0 ? completed % maxSaveInvoke : completed;
  if (onComplete.subscriberCount() == 0) return;
  onComplete.Emit(static_cast<int>(std::min<int64_t>(reported, std::numeric_limits<int>::max())));
}

void Timer::Reset() {
  Util::Util::BinaryDateBuffer stamp;
  engine::Prefs::SetString(prefKey,
                           Util::Util::WriteBinaryDateTextUtc(engine::Engine::Current().clock().NowUtc(), stamp));
  Set(time);
  restSec = time;
}

// Splits 3725 s, for example, into 1 h, 2 min and 5 s.
void Timer::Set(int64_t seconds) {
  // A clock turned far back can leave a rest of many years; the hours stay an int.
  const int64_t clamped = std::clamp<int64_t>(seconds, 0, int64_t{std::numeric_limits<int>::max()} * 3600);
  const int64_t h = clamped / 3600;
  SetHour(static_cast<int>(h));
  SetMinute(static_cast<int>((clamped - h * 3600) / 60));
  SetSecond(static_cast<int>((clamped - h * 3600) % 60));
}

// The stored hour changes after the emit, so a handler that calls Hour() still reads the old one.
// It begins at -1, which makes the first display fire.
void Timer::SetHour(int value) {
  if (value == hour) return;
  onChangeHour.Emit(value);
  hour = value;
}

void Timer::SetMinute(int value) {
  if (value == minute) return;
  onChangeMinute.Emit(value);
  minute = value;
}

void Timer::SetSecond(int value) {
  if (value == second) return;
  onChangeSecond.Emit(value);
  second = value;
}

}  // namespace Orvo::Scheduler
