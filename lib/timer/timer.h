// A repeating countdown of `time` whole seconds that keeps running while the
// game is closed. The moment the current period began is stored in Prefs
// under "lastStamp" + id (the binary-date text of a UTC instant), so every
// start or resume works out from the clock how much time has passed and
// reports all the periods completed meanwhile in one onComplete call.
//
// Order of a run:
//   onCreate   builds the key; a missing stamp is stored as "0" (the earliest
//              date), so the first reckoning grants count mod maxSaveInvoke.
//   onEnable   with startOnEnable, (re)starts Tic.
//   Tic        first step: rest = time - whole seconds passed by the clock;
//              then once per second of real time (the count goes on while
//              the time scale is 0) rest -= 1 without reading the clock again.
//   Toc        rest > 0 shows it (hour, minute, second; each change callback
//              fires only when its part changes). Otherwise 1 + (-rest)/time
//              periods completed: onComplete(count mod maxSaveInvoke, or the
//              count saturated to int when maxSaveInvoke is 0), and the next
//              period starts now (the part beyond the last period is dropped).
//   onAppPause(true) stops Tic; onAppPause(false) restarts it from the clock.
//
// Elapsed time is a difference of UTC instants: daylight-saving and time-zone
// changes never add or remove periods. A clock turned back shows more than a
// period until it has counted down. A `time` of 0 or less logs once and never
// ticks; a stored stamp that is no date logs, restarts a full period from now
// and grants nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/reactive/reactive.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace Orvo::Scheduler {

class Timer : public engine::Component {
 public:
  // Authored.
  std::string id;
  int64_t time = 0;  // seconds in one period
  bool startOnEnable = true;
  int32_t maxSaveInvoke = 50;

  static inline const std::string prefKeyPrefix = "lastStamp";

  void onCreate() override;
  void onEnable() override;
  void onAppPause(bool paused) override;

  int Hour() const { return hour; }
  int Minute() const { return minute; }
  int Second() const { return second; }
  // Fire the matching change callback with the new value when it differs.
  void SetHour(int value);
  void SetMinute(int value);
  void SetSecond(int value);

  engine::Observable<int> onChangeHourAsObservable() const { return onChangeHour.AsObservable(); }
  engine::Observable<int> onChangeMinuteAsObservable() const { return onChangeMinute.AsObservable(); }
  engine::Observable<int> onChangeSecondAsObservable() const { return onChangeSecond.AsObservable(); }
  // How many periods completed (see the header comment for the reduction).
  engine::Observable<int> onCompleteAsObservable() const { return onComplete.AsObservable(); }

  const std::string& PrefKey() const { return prefKey; }
  int64_t RestSec() const { return restSec; }
  bool IsTicking() const { return static_cast<bool>(tic); }

  static void Describe(engine::Fields<Timer>& f);

 private:
  void HandleColdStart();
  void StartTic();
  engine::Routine Tic();
  void UpdateRestSecond();
  // Whole seconds from the stored start to now; nullopt for a stored text
  // that is no date (logged, and replaced by now).
  std::optional<int64_t> GetPassedSecond();
  void Toc();
  void ReportCompleted();
  void Reset();
  void Set(int64_t seconds);
  bool HasValidPeriod();

  int hour = -1;
  int minute = -1;
  int second = -1;
  engine::EventStream<int> onChangeHour;
  engine::EventStream<int> onChangeMinute;
  engine::EventStream<int> onChangeSecond;
  engine::EventStream<int> onComplete;
  engine::RoutineHandle tic;
  std::string prefKey = prefKeyPrefix;
  int64_t restSec = 0;
  bool loggedBadTime = false;
};

}  // namespace Orvo::Scheduler
