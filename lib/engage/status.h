// The app's player statistics: how many times the game was launched, how long
// it has been played, and how many days have passed since the first launch.
// Status (a scene singleton) attaches one small counter per statistic to its
// own object and asks the window loop for its frame rate.
//
// Stored (Prefs):
//   "launchCounter"   int     launches so far (this one included)
//   "totalPlayTime"   string  whole seconds played, in decimal; written at app
//                             pause and quit, so a killed game loses the time
//                             since the last save
//   "retentionStamp"  string  day zero as a binary date (Util): the first
//                             launch's day at 00:00, the seconds of the launch
//                             moment kept
//
// Bad stored values never stop the game: a corrupt "totalPlayTime" is logged,
// read as 0 and overwritten; a corrupt "retentionStamp" is logged and
// rewritten as today's day zero (day 0). A day below 0 (the clock turned back)
// reads 0. Time in the background is not play time.
#pragma once

#include <string>

#include "engine/math/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "lib/persistence/singleton.h"

namespace Orvo::Application {

// Counts launches, and reports the "Launch" event once the remote
// configuration has been fetched and analytics are ready.
class LaunchApp : public engine::Component {
 public:
  static constexpr const char* launchCounterKey = "launchCounter";
  static constexpr float recheckSeconds = 1.5f;

  int count = 0;  // this launch's number, 1 for the first

  void onCreate() override;
  void onStart() override;

 private:
  engine::Routine LogLaunchWhenReady();
  engine::RoutineHandle launchRoutine_;
};

// Counts whole seconds of real time played, over all runs and in this one.
class PlayTime : public engine::Component {
 public:
  static constexpr const char* totalPlayTimeKey = "totalPlayTime";

  int totalPlayTime = 0;
  int instantPlayTime = 0;
  float lastRealtimeSinceStartup = 0;

  void onCreate() override;
  void onStart() override;
  void onAppPause(bool paused) override;
  void onAppQuit() override;

 private:
  engine::Routine Count();
  void Save();
  engine::RoutineHandle countRoutine_;
};

// Whole local calendar days since the first launch's day zero.
class Retention : public engine::Component {
 public:
  static constexpr const char* retentionStampKey = "retentionStamp";

  int day = -1;  // -1 until computed

  // Computed on the first read if still -1; it does not advance while the game
  // runs past midnight.
  int Day();

  void onCreate() override;

 private:
  // Day zero from the store, rewriting a missing or corrupt stamp as today's.
  int64_t DayZero();
};

class Status : public Orvo::Pattern::Singleton<Status> {
 public:
  // Authored.
  engine::Vector2 targetResolution{1080, 1920};
  int targetFrameRate = 60;

  engine::Ref<PlayTime> playTimeCounter;
  engine::Ref<LaunchApp> launchAppCounter;
  engine::Ref<Retention> retention;

  int TotalPlayTime();
  int InstantPlayTime();
  int LaunchCount();
  int RetentionDay();
  engine::Vector2 TargetResolution() const { return targetResolution; }
  // The first day of the first launch.
  bool IsFTUE();

  void onCreate() override;

  static void Describe(engine::Fields<Status>& f);

 private:
  // Each accessor first attaches the counter it needs.
  PlayTime& PlayTimeCounter();
  LaunchApp& LaunchAppCounter();
  Retention& RetentionCounter();
};

}  // namespace Orvo::Application
