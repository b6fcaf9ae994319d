// Reminder notifications: a daily reminder in the evening of each of the
// next few days, and a return reminder a few hours after the player leaves.
// A reminder that would arrive outside the allowed hours is dropped.
//
//   onStart              cancel all, plan the daily reminders
//   onAppPause(true)     plan the return reminder
//   onAppPause(false)    cancel all (the return reminder too), plan the daily ones
//   quit                 plan the return reminder, unless this stay in the
//                        background already did (pause, then quit)
//
// Times are instants. A daily reminder is `targetHour` o'clock local time on
// each of the next `reservedDay` days, at that day's own offset from UTC (a
// daylight-saving change between now and then does not move it by an hour),
// with the current second kept; none today. The allowed-hours test reads the
// local hour at the arrival instant: `sendableHourStart` to
// `sendableHourEnd`, both inclusive (22:59 is allowed with 22). A refused one
// logs "Regist push deny. Out of sendable time".
//
// Every notification carries a random id in [0, 2147483646], the title, the
// content as message and ticker, light and sound off, vibration on, the
// service's heart as small icon in (237, 229, 212, 255), and "app_icon".
// Texts may come from the word table (the *Word fields, -1 for the authored
// text). The service is the engine's local-notification stand-in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/random/random.h"
#include "lib/persistence/singleton.h"

namespace engine {
class LocalNotifications;
}

namespace Orvo::Third {

class LocalPush : public Orvo::Pattern::Singleton<LocalPush> {
 public:
  static constexpr const char* smallIcon = "heart";
  static constexpr const char* largeIcon = "app_icon";

  // Authored.
  int targetHour = 20;
  std::string dailyTitle;
  std::string dailyContent;
  int reservedDay = 3;
  int afterHour = 3;
  std::string returnTitle;
  std::string returnContent;
  int sendableHourStart = 10;
  int sendableHourEnd = 22;
  int dailyTitleWord = -1;
  int dailyContentWord = -1;
  int returnTitleWord = -1;
  int returnContentWord = -1;

  void onCreate() override;
  void onStart() override;
  void onAppPause(bool paused) override;
  void onAppQuit() override;

  void Regist(const std::string& title, const std::string& content, double second);
  void RegistPush(const std::string& title, const std::string& content, double second) {
    Regist(title, content, second);
  }
  void CancelAllNotification();
  void RegisterForNotificationsIOS() {}

  bool IsSendableTime(double second) const;
  void RegistDailyPush();
  void RegistReturnTrigger();

  static void Describe(engine::Fields<LocalPush>& f);

 private:
  // The word when one is named and found, else the authored text.
  static std::string Text(int word, const std::string& authored);
  // The UTC instant of a local wall-clock time (seconds since the epoch).
  static int64_t UtcOfLocal(int64_t local);

  std::shared_ptr<engine::LocalNotifications> service;
  engine::RandomGenerator ids;
  bool returnPlanned = false;  // in this stay in the background
};

}  // namespace Orvo::Third
