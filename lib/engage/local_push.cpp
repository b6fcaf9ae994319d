/*
 * Plans reminders through the engine's notification service and decides when they may arrive. The
 * lifecycle callbacks drive it: start and return to the foreground clear every notification and
 * plan the daily series, while pause and quit add the return reminder. Both kinds pass through
 * Regist, which tests the arrival hour and then hands over a request with a delay in seconds.
 * returnPlanned is the state shared between callbacks: planning sets it and CancelAllNotification
 * clears it, so a pause followed by a quit plans one return reminder.
 */
#include "lib/engage/local_push.h"

#include <cmath>
#include <ctime>

#include "engine/engine.h"
#include "engine/services/engage_services.h"
#include "lib/localize/language.h"
#include "lib/test/logger.h"
#include "lib/util/util.h"

namespace Orvo::Third {

namespace {
constexpr int64_t kDay = 86'400;
// One below the largest int, so the exclusive bound kMaxId + 1 in Regist does not overflow.
constexpr int kMaxId = 2147483646;
}  // namespace

void LocalPush::Describe(engine::Fields<LocalPush>& f) {
  f("targetHour", &LocalPush::targetHour);
  f("dailyTitle", &LocalPush::dailyTitle);
  f("dailyContent", &LocalPush::dailyContent);
  f("reservedDay", &LocalPush::reservedDay);
  f("afterHour", &LocalPush::afterHour);
  f("returnTitle", &LocalPush::returnTitle);
  f("returnContent", &LocalPush::returnContent);
  f("sendableHourStart", &LocalPush::sendableHourStart);
  f("sendableHourEnd", &LocalPush::sendableHourEnd);
  f("dailyTitleWord", &LocalPush::dailyTitleWord);
  f("dailyContentWord", &LocalPush::dailyContentWord);
  f("returnTitleWord", &LocalPush::returnTitleWord);
  f("returnContentWord", &LocalPush::returnContentWord);
}

void LocalPush::onCreate() {
  engine::Engine& e = engine::Engine::Current();
  service = engine::EngageServices::Of(e).notifications;
  // Ids of their own, new each launch: drawing them from the game's
  // generator would change what a seeded run plays.
  ids.Seed(e.config().seed ^ static_cast<uint64_t>(e.clock().NowUtc()) ^ 0x9E3779B97F4A7C15ull);
}

void LocalPush::onStart() {
  CancelAllNotification();
  RegistDailyPush();
}

void LocalPush::onAppPause(bool paused) {
  if (paused) {
    RegistReturnTrigger();
    return;
  }
  CancelAllNotification();
  RegistDailyPush();
}

void LocalPush::onAppQuit() { RegistReturnTrigger(); }

// A negative word skips the table; a missing Language or an empty translation also falls back to
// the authored text, so a reminder is not blanked by a gap in the table.
std::string LocalPush::Text(int word, const std::string& authored) {
  if (word < 0) return authored;
  auto* language = Orvo::Localize::Language::Instance();
  std::string translated = language ? language->GetTranslated(word) : std::string();
  return translated.empty() ? authored : translated;
}

int64_t LocalPush::UtcOfLocal(int64_t local) {
  const engine::Clock& clock = engine::Engine::Current().clock();
  // The offset at the instant itself: guess with today's, then correct once
  // (enough for any offset change of less than a day).
  const int64_t guess = local - clock.LocalOffsetAt(clock.NowUtc());
  // Example: planning at UTC+1 for 20:00 on a day already at UTC+2, the guess is 19:00 UTC; the
  // offset there is two hours, so the result is 18:00 UTC.
  return local - clock.LocalOffsetAt(guess);
}

bool LocalPush::IsSendableTime(double second) const {
  const engine::Clock& clock = engine::Engine::Current().clock();
  const int64_t arrival = clock.NowUtc() + static_cast<int64_t>(std::floor(second));
  int64_t local = (arrival + clock.LocalOffsetAt(arrival)) % kDay;
  // The remainder keeps the sign of its left side, so an instant before the epoch needs a day
  // added to give an hour from 0 to 23.
  if (local < 0) local += kDay;
  const int hour = static_cast<int>(local / 3600);
  // The window cannot wrap past midnight: with a start above the end no hour passes.
  return sendableHourStart <= hour && hour <= sendableHourEnd;
}

void LocalPush::Regist(const std::string& title, const std::string& content, double second) {
  // Tested before the service, so a refusal is logged even when there is no service.
  if (!IsSendableTime(second)) {
    Orvo::Test::Logger::Info("Regist push deny. Out of sendable time", "[ LocalPush ]");
    return;
  }
  if (!service) return;
  engine::NotificationRequest request;
  request.id = ids.Range(0, kMaxId + 1);
  request.delaySeconds = second;
  request.title = title;
  request.message = content;
  request.ticker = content;
  request.light = false;
  request.sound = false;
  request.vibration = true;
  request.smallIcon = smallIcon;
  request.smallIconColor = {237, 229, 212, 255};
  request.largeIcon = largeIcon;
  service->Schedule(request);
}

void LocalPush::CancelAllNotification() {
  returnPlanned = false;
  if (service) service->CancelAll();
}

void LocalPush::RegistDailyPush() {
  const int64_t nowUtc = engine::Engine::Current().clock().NowUtc();
  const std::string title = Text(dailyTitleWord, dailyTitle);
  const std::string content = Text(dailyContentWord, dailyContent);
  int64_t local = Orvo::Util::Util::GetToday(targetHour);
  for (int day = 0; day < reservedDay; ++day) {
    // Added before the first use, which skips today. The steps are whole days of wall-clock time;
    // UtcOfLocal then applies each day's own offset. A reservedDay of 0 or less plans nothing.
    local += kDay;
    Regist(title, content, static_cast<double>(UtcOfLocal(local) - nowUtc));
  }
}

void LocalPush::RegistReturnTrigger() {
  if (returnPlanned) return;
  // Set before Regist, so a refused reminder counts as planned too. Pausing at 21:30 with
  // afterHour 3 gives 00:30, which the default window of 10 to 22 drops, and a following quit does
  // not try again.
  returnPlanned = true;
  Regist(Text(returnTitleWord, returnTitle), Text(returnContentWord, returnContent), afterHour * 3600.0);
}

}  // namespace Orvo::Third
