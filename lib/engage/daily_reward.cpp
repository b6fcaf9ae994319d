/*
 * Works out which calendar days can be claimed and records each claim in Prefs. Everything rests
 * on today's reward day, the status's retention day minus the stored start day; StartRetentionDay
 * writes that start when it is missing, so the queries built on it may store it too.
 * IsExistRewardable and Reward walk down from LastDayToWalk and ask IsRewardable about each day.
 */
#include "lib/engage/daily_reward.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <typeindex>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "lib/engage/status.h"
#include "lib/persistence/singleton.h"
#include "lib/test/logger.h"

namespace Orvo::Encourage {

namespace {
constexpr const char* kTag = "[ DailyReward ]";
}

void DailyReward::Describe(engine::Fields<DailyReward>& f) {
  f("id", &DailyReward::id);
  // Read by hand: a vector<bool> hands out proxies, not bool references.
  f.Custom("rewardDays", [](DailyReward& self, const engine::FieldNode& n, engine::FieldContext& c) {
    // Filled apart and moved in at the end, so a node that is not an array leaves rewardDays as it
    // was.
    std::vector<bool> days;
    if (n.kind() != engine::FieldNode::Kind::Array) return c.Error(n, "an array of true and false");
    for (size_t i = 0; i < n.size(); ++i) {
      bool day = false;
      engine::FieldCodec<bool>::Read(*n.At(i), c, day);
      days.push_back(day);
    }
    self.rewardDays = std::move(days);
  });
}

DailyReward* DailyReward::Instance() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  engine::Engine& e = engine::Engine::Current();
  // A reference into the registry, so assigning to it below is what lets the next call return the
  // cached calendar.
  engine::Ref<engine::Component>& slot =
      Orvo::Pattern::detail::SingletonRegistry::Of(e).Slot(std::type_index(typeid(DailyReward)));
  if (auto* cached = dynamic_cast<DailyReward*>(slot.get())) return cached;
  for (size_t i = 0; i < e.sceneCount(); ++i) {
    auto found = e.scene(i)->AllComponents<DailyReward>(false);
    if (found.empty()) continue;
    if (found.size() > 1) Orvo::Pattern::detail::LogMoreThanOne(typeid(DailyReward));
    slot = found.front();
    return found.front();
  }
  // A calendar is a game's own kind of reward: there is no default one to create.
  Orvo::Test::Logger::Warning("no daily reward calendar in the scene; the daily reward is skipped", kTag);
  return nullptr;
}

void DailyReward::onStart() { StartRetentionDay(); }

std::string DailyReward::StartDayKey() const { return prefPrefix + id + "StartDay"; }

std::string DailyReward::RewardedKey(int day) const { return prefPrefix + id + "IsRewarded" + std::to_string(day); }

int DailyReward::RetentionDay() {
  auto* status = Orvo::Application::Status::Instance();
  // Without a status the app counts as being on day 0.
  return status ? status->RetentionDay() : 0;
}

int DailyReward::StartRetentionDay() {
  const std::string key = StartDayKey();
  if (engine::Prefs::HasKey(key)) {
    // Two defaults tell an int from a value of another type.
    const int low = engine::Prefs::GetInt(key, INT_MIN);
    const int high = engine::Prefs::GetInt(key, INT_MAX);
    // A stored 5 reads as 5 both times. A stored string gives INT_MIN and then INT_MAX, which
    // differ, and a stored -1 reads the same twice but fails the second test.
    if (low == high && low >= 0) return low;
    Orvo::Test::Logger::Warning("\"" + key + "\" holds " +
                                    (low == high ? std::to_string(low) : std::string("a value that is not an int")) +
                                    "; the calendar restarts today, and the days claimed stay claimed",
                                kTag);
  }
  const int today = RetentionDay();
  engine::Prefs::SetInt(key, today);
  return today;
}

int DailyReward::GetTodayRewardDay() {
  // Widened before subtracting, so the difference cannot overflow an int. A start day of 3 read on
  // day 0 gives -3.
  const int64_t days = static_cast<int64_t>(RetentionDay()) - static_cast<int64_t>(StartRetentionDay());
  return static_cast<int>(std::clamp<int64_t>(days, INT_MIN, INT_MAX));
}

bool DailyReward::DidRewarded(int day) const { return engine::Prefs::GetInt(RewardedKey(day), 0) != 0; }

bool DailyReward::IsRewardable(int day) {
  // The range is tested before the index is used, and a day without a flag is refused before Prefs
  // is read.
  if (day < 0 || day >= static_cast<int>(rewardDays.size()) || !rewardDays[static_cast<size_t>(day)]) return false;
  return GetTodayRewardDay() >= day && !DidRewarded(day);
}

int DailyReward::LastDayToWalk() {
  // The size is made signed before 1 is taken off, so an empty calendar gives -1 and no walk.
  // Reward day 40 with seven days gives 6.
  const int64_t last = std::min<int64_t>(GetTodayRewardDay(), static_cast<int64_t>(rewardDays.size()) - 1);
  return static_cast<int>(last);
}

bool DailyReward::IsExistRewardable() {
  for (int day = LastDayToWalk(); day >= 0; --day)
    if (IsRewardable(day)) return true;
  return false;
}

int DailyReward::Reward() {
  if (!CanReward()) return 0;
  int claimed = 0;
  for (int day = LastDayToWalk(); day >= 0; --day) {
    if (!IsRewardable(day)) continue;
    // Marked before it is granted, so a Reward() called from inside OnReward finds this day
    // already claimed.
    engine::Prefs::SetInt(RewardedKey(day), 1);
    OnReward(day);
    ++claimed;
  }
  return claimed;
}

}  // namespace Orvo::Encourage
