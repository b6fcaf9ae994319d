// The local-notification stand-in: what a phone's notification service keeps
// for the game, with every field of each request and its due instant.
//
// Each Schedule and CancelAll rewrites notifications.json in the data folder:
//
//   {"pending": [{"id": 81, "title": "...", "message": "...", "ticker": "...",
//                 "delaySeconds": 10800, "scheduledUtc": 1700000000, "dueUtc": 1700010800,
//                 "dueLocal": "2023-11-14 22:13:20", "light": false, "sound": false, "vibration": true,
//                 "smallIcon": "heart", "smallIconColor": [237, 229, 212, 255], "largeIcon": "app_icon"}]}
//
// The file is read back at start (a phone keeps them while the game is
// closed); a broken one is moved aside and the list starts empty. A delay
// scale below 1 (the stand-ins' settings) brings every due instant closer,
// to show a reminder arriving within a session; the file keeps the delay as
// asked. TakeDue hands over the ones that have arrived (the toast shows them).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/fields.h"
#include "engine/services/state_file.h"

namespace engine {

class Engine;

struct NotificationRequest {
  int32_t id = 0;
  double delaySeconds = 0;
  std::string title;
  std::string message;
  std::string ticker;
  bool light = false;
  bool sound = false;
  bool vibration = true;
  std::string smallIcon;
  std::vector<int> smallIconColor;  // r, g, b, a on 0-255
  std::string largeIcon;

  static void Describe(Fields<NotificationRequest>& f);
};

struct PendingNotification : NotificationRequest {
  int64_t scheduledUtc = 0;
  int64_t dueUtc = 0;
  std::string dueLocal;  // for a reader of the file; not read back

  static void Describe(Fields<PendingNotification>& f);
};

class LocalNotifications {
 public:
  static constexpr const char* kFileName = "notifications.json";

  // `dataDir` "" keeps the list in memory only.
  LocalNotifications(const std::string& dataDir, Engine& engine, double delayScale = 1);

  // The player's permission to show notifications: a phone asks once; the
  // desktop needs none, so the stand-in grants it (logged).
  bool RequestPermission();
  void Schedule(const NotificationRequest& request);
  void CancelAll();
  const std::vector<PendingNotification>& pending() const { return pending_; }
  // Removes and returns the notifications due by now (rewriting the file when any).
  std::vector<PendingNotification> TakeDue();

  // The document the file holds for the current list.
  std::string Encode() const;
  const std::string& path() const { return file_.path(); }

 private:
  void Save();

  Engine& engine_;  // its clock may be replaced after start-up
  double delayScale_;
  StateFile file_;
  std::vector<PendingNotification> pending_;
};

}  // namespace engine
