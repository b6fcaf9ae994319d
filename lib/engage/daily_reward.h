// A calendar of rewards for coming back on later days.
//
// Day 0 is the app's retention day (whole local days since the first launch)
// on which the calendar started on this device; today's reward day is the
// retention day minus that start. `rewardDays[d]` says whether calendar day d
// carries a reward. A reward not claimed on its day stays claimable later,
// and one Reward() claims every claimable day, newest first, each once ever.
//
// Stored (Prefs, int):
//   "dailyReward" + id + "StartDay"               the retention day the
//                                                 calendar started on
//   "dailyReward" + id + "IsRewarded" + day       1 once that day was claimed
//
// Bounded whatever is stored: Reward() and IsExistRewardable() walk only the
// days 0 .. min(today's reward day, rewardDays.size() - 1), the difference
// taken in 64 bits, so a far clock or an extreme start day costs nothing. A
// start day that is not an int, or is below 0 (no retention day is), is
// logged and restarted as today's retention day; the days already claimed
// stay claimed. A clock turned back below the start day gives a negative
// reward day: nothing is claimable.
//
// The calendar is abstract: a game derives it and grants each day in
// OnReward. Instance() finds the scene's calendar and never creates one.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace Orvo::Encourage {

class DailyReward : public engine::Component {
 public:
  static inline const std::string prefPrefix = "dailyReward";

  // Authored.
  std::string id;
  std::vector<bool> rewardDays;

  // The calendar of the loaded scenes, or null with a log line.
  static DailyReward* Instance();

  // Starts the calendar on the first launch that runs it.
  void onStart() override;

  // The stored start day, stored first as today's retention day when absent
  // (or unusable, logged).
  int StartRetentionDay();
  // Retention day - StartRetentionDay(), clamped to the int range.
  int GetTodayRewardDay();
  bool DidRewarded(int day) const;
  // Not yet claimed, flagged in rewardDays, and come.
  bool IsRewardable(int day);
  bool IsExistRewardable();
  // Claims every rewardable day, newest first: marks it claimed, then
  // OnReward(day). Claims nothing when CanReward() says no. Returns the
  // number of days claimed.
  int Reward();

  std::string StartDayKey() const;
  std::string RewardedKey(int day) const;

  static void Describe(engine::Fields<DailyReward>& f);

 protected:
  // The reward of one claimed day.
  virtual void OnReward(int day) = 0;
  // Whether rewards can be handed out now; a no is logged by the override
  // and leaves every day unclaimed.
  virtual bool CanReward() const { return true; }

 private:
  // The newest day Reward() looks at, or -1 when none has come.
  int LastDayToWalk();
  // Today's retention day from the app status.
  static int RetentionDay();
};

}  // namespace Orvo::Encourage
