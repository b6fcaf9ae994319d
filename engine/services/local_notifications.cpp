/*
 * Keeps the list of scheduled notifications in memory and mirrors it to a file, so that reminders
 * outlast the process. Schedule works out a due time from the engine's clock and adds an entry,
 * TakeDue removes and returns the entries whose time has come, and CancelAll empties the list.
 * Each change is followed by Save, which writes the whole list through Encode. The constructor
 * reads that file back, so Encode and the Describe functions must agree on the member names.
 */
#include "engine/services/local_notifications.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/services/events_log.h"
#include "engine/time/clock.h"

namespace engine {

namespace {
constexpr const char* kTag = "[ Notifications ]";

struct NotificationsDocument {
  std::vector<PendingNotification> pending;
  static void Describe(Fields<NotificationsDocument>& f) { f("pending", &NotificationsDocument::pending); }
};

// "2026-12-24 20:00:00" in the clock's local time at that instant.
std::string LocalStamp(const Clock& clock, int64_t utc) {
  // Adding the offset first lets gmtime_r, which applies no time zone, produce local time: with an
  // offset of 3600, the instant 0 reads 01:00:00. The offset is taken at the given instant, so a
  // reminder due after a daylight saving change shows the hour valid then.
  const std::time_t local = static_cast<std::time_t>(utc + clock.LocalOffsetAt(utc));
  std::tm tm{};
  gmtime_r(&local, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}
}  // namespace

void NotificationRequest::Describe(Fields<NotificationRequest>& f) {
  f("id", &NotificationRequest::id);
  f("title", &NotificationRequest::title);
  f("message", &NotificationRequest::message);
  f("ticker", &NotificationRequest::ticker);
  f("delaySeconds", &NotificationRequest::delaySeconds);
  f("light", &NotificationRequest::light);
  f("sound", &NotificationRequest::sound);
  f("vibration", &NotificationRequest::vibration);
  f("smallIcon", &NotificationRequest::smallIcon);
  f("smallIconColor", &NotificationRequest::smallIconColor);
  f("largeIcon", &NotificationRequest::largeIcon);
}

void PendingNotification::Describe(Fields<PendingNotification>& f) {
  f.Base<NotificationRequest>();
  f("scheduledUtc", &PendingNotification::scheduledUtc);
  f("dueUtc", &PendingNotification::dueUtc);
  f("dueLocal", &PendingNotification::dueLocal);
}

LocalNotifications::LocalNotifications(const std::string& dataDir, Engine& engine, double delayScale)
    : engine_(engine),
      delayScale_(delayScale > 0 && std::isfinite(delayScale) ? delayScale : 1),
      file_(dataDir, kFileName, kTag) {
  NotificationsDocument document;
  if (!file_.Read(document)) return;
  pending_ = std::move(document.pending);
  // The ones due while the game was closed were shown by then: not again.
  const size_t kept = pending_.size();
  const int64_t now = engine_.clock().NowUtc();
  pending_.erase(
      std::remove_if(pending_.begin(), pending_.end(), [now](const PendingNotification& p) { return p.dueUtc <= now; }),
      pending_.end());
  // Nothing was dropped, so the file already matches the list and is not rewritten.
  if (pending_.size() == kept) return;
  Log::Infof("{} {} arrived while the game was closed", kTag, kept - pending_.size());
  Save();
}

bool LocalNotifications::RequestPermission() {
  Log::Infof("{} permission granted (the desktop needs none)", kTag);
  return true;
}

void LocalNotifications::Schedule(const NotificationRequest& request) {
  PendingNotification p;
  static_cast<NotificationRequest&>(p) = request;
  p.scheduledUtc = engine_.clock().NowUtc();
  // A negative or non-finite delay counts as 0, which makes the notification due at once; the next
  // TakeDue returns it.
  const double delay = std::isfinite(request.delaySeconds) ? std::max(0.0, request.delaySeconds) : 0.0;
  // Rounded to whole seconds after scaling: a delay of 3600 at a scale of 0.01 is due 36 seconds
  // from now. The request's own delaySeconds is stored unscaled.
  p.dueUtc = p.scheduledUtc + static_cast<int64_t>(std::llround(delay * delayScale_));
  // Text for the log and the file; the due checks compare dueUtc.
  p.dueLocal = LocalStamp(engine_.clock(), p.dueUtc);
  Log::Infof("{} #{} \"{}\" due {}", kTag, request.id, request.title, p.dueLocal);
  pending_.push_back(std::move(p));
  Save();
}

void LocalNotifications::CancelAll() {
  pending_.clear();
  Save();
}

// Hands each due entry over once, in the order they were scheduled and not by due time. The caller
// must show or drop what it gets, as the entries are gone from the list and the file.
std::vector<PendingNotification> LocalNotifications::TakeDue() {
  std::vector<PendingNotification> due;
  const int64_t now = engine_.clock().NowUtc();
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->dueUtc <= now) {
      due.push_back(std::move(*it));
      // erase returns the entry after the removed one, so the loop steps forward only in the other
      // branch.
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // This runs every frame, so the file is written only when something was taken.
  if (!due.empty()) Save();
  return due;
}

std::string LocalNotifications::Encode() const {
  std::string out = "{\"pending\": [";
  for (size_t i = 0; i < pending_.size(); ++i) {
    const PendingNotification& p = pending_[i];
    const NotificationRequest& r = p;
    std::string color;
    // The separator goes before each number but the first, so an empty colour list gives [] and
    // three numbers give [r, g, b].
    for (size_t c = 0; c < r.smallIconColor.size(); ++c) color += (c ? ", " : "") + std::to_string(r.smallIconColor[c]);
    out += fmt::format(
        "{}\n  {{\"id\": {}, \"title\": {}, \"message\": {}, \"ticker\": {}, \"delaySeconds\": {}, "
        "\"scheduledUtc\": {}, \"dueUtc\": {}, \"dueLocal\": {}, \"light\": {}, \"sound\": {}, \"vibration\": {}, "
        "\"smallIcon\": {}, \"smallIconColor\": [{}], \"largeIcon\": {}}}",
        i ? "," : "", r.id, JsonQuote(r.title), JsonQuote(r.message), JsonQuote(r.ticker), r.delaySeconds,
        p.scheduledUtc, p.dueUtc, JsonQuote(p.dueLocal), r.light, r.sound, r.vibration, JsonQuote(r.smallIcon), color,
        JsonQuote(r.largeIcon));
  }
  out += pending_.empty() ? "]}" : "\n]}";
  return out;
}

void LocalNotifications::Save() { file_.Write(Encode()); }

}  // namespace engine
