/*
 * Checks the daily calendar by launching one data folder several times at chosen wall-clock times.
 * LaunchAt ends the running world, builds a new one on the same folder with a fake clock, adds a
 * recording calendar and steps once so that it starts. What a calendar knows of earlier launches
 * comes from the stored values, so tests often prepare on one launch and check on the next. A
 * reference returned by LaunchAt is good only until the next call; `calendar` then points at the
 * new one.
 */
#include "lib/engage/daily_reward.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/services/remote_settings_fake.h"
#include "engine/testing/world.h"
#include "lib/engage/engage_register.h"
#include "lib/engage/status.h"
#include "lib/remote/remote_register.h"

namespace Orvo::Encourage {
namespace {

namespace fs = std::filesystem;

// LaunchAt takes local seconds, so kMarch30 + n * kDay is a local midnight whatever the offset.
constexpr int64_t kDay = 86'400;
// 2024-03-30 00:00 local, the day before the spring-forward of a UTC+1 zone
// (2024-03-31 01:00 UTC, when local clocks go from 02:00 to 03:00).
constexpr int64_t kMarch30 = 1'711'756'800;
// 90,000 seconds, or 25 hours, after kMarch30.
constexpr int64_t kSpringForwardUtc = 1'711'846'800;

// A calendar that remembers the days it granted, in order.
class RecordingCalendar : public DailyReward {
 public:
  std::vector<int> granted;
  bool canReward = true;

 protected:
  // Records the day only; the claimed mark is written by Reward() in the base class.
  void OnReward(int day) override { granted.push_back(day); }
  bool CanReward() const override { return canReward; }
};

// One data folder launched on several days, each launch at a wall-clock time.
class Calendar : public ::testing::Test {
 protected:
  // The process id and the test name keep runs going on side by side out of each other's stored
  // days.
  fs::path dir = fs::temp_directory_path() / ("quorl_daily_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Declared before the world, whose options point at it, so it is destroyed after the world.
  engine::ComponentRegistry registry;
  std::unique_ptr<engine::testing::World> world;
  RecordingCalendar* calendar = nullptr;

  Calendar() {
    fs::remove_all(dir);
    Orvo::Third::RegisterRemoteComponents(registry);
    Orvo::Application::RegisterEngageComponents(registry);
  }
  ~Calendar() override {
    world.reset();
    fs::remove_all(dir);
  }
  // Ends the previous launch and starts the next at `localNow` (local
  // seconds) with a fixed offset or the zone's rule; the calendar has seven
  // days, `flags` (or all) carrying a reward.
  RecordingCalendar& LaunchAt(int64_t localNow, int32_t offset = 0, std::function<int32_t(int64_t)> rule = nullptr,
                              std::vector<bool> flags = std::vector<bool>(7, true)) {
    // The previous launch has to end before the next one opens the same folder.
    world.reset();
    engine::testing::WorldOptions o;
    o.dataDir = dir.string();
    o.registry = &registry;
    world = std::make_unique<engine::testing::World>(o);
    // The clock is given UTC, so the offset is taken off: 23:50 local at 3600 is 22:50 UTC.
    auto clock = std::make_unique<engine::FakeClock>(localNow - offset, offset);
    if (rule) clock->SetOffsetRule(std::move(rule));
    // Put in place before the scene is loaded, because the components read the day when they
    // start.
    world->engine().SetClock(std::move(clock));
    engine::FakeRemoteSettings::Install(world->engine());
    engine::Scene* scene = world->LoadScene(R"({"objects": [
      {"name": "Status", "components": [{"type": "Status"}]},
      {"name": "RemoteConfig", "components": [{"type": "RemoteConfig"}]}]})");
    calendar = scene->CreateObject("DailyReward")->AddComponent<RecordingCalendar>();
    // The id and the flags are set before the step, since onStart stores the start day under a key
    // that contains the id.
    calendar->id = "Test";
    calendar->rewardDays = std::move(flags);
    world->Step();
    return *calendar;
  }
  // The fallback of -99 shows a missing key, as the calendar does not store a start day below 0.
  int StoredStartDay() const { return engine::Prefs::GetInt(calendar->StartDayKey(), -99); }
};

TEST_F(Calendar, TheFirstLaunchStartsTheCalendarTodayAndLaterLaunchesKeepIt) {
  LaunchAt(kMarch30 + 3600);
  EXPECT_EQ(StoredStartDay(), 0);
  EXPECT_EQ(calendar->GetTodayRewardDay(), 0);
  EXPECT_EQ(DailyReward::Instance(), calendar);
  // From 01:00 on the first day to 00:01 three days later is only 71 hours and a minute, yet the
  // count is 3, because local dates are counted and not spans of 24 hours.
  LaunchAt(kMarch30 + 3 * kDay + 60);
  EXPECT_EQ(StoredStartDay(), 0) << "a later launch never moves the start";
  EXPECT_EQ(calendar->GetTodayRewardDay(), 3);
}

TEST_F(Calendar, OneClaimTakesEveryClaimableDayNewestFirstAndASecondTakesNothing) {
  struct Case {
    const char* name;
    int daysAway;
    std::vector<bool> flags;
    std::vector<int> granted;
  };
  const Case cases[] = {
      {"the first day", 0, std::vector<bool>(7, true), {0}},
      {"three days later", 3, {true, true, true, true, false, false, false}, {3, 2, 1, 0}},
      {"a day without a flag is skipped", 3, {true, false, true, true}, {3, 2, 0}},
      {"past the end of the calendar", 40, std::vector<bool>(7, true), {6, 5, 4, 3, 2, 1, 0}},
      {"no flag at all", 5, {false, false, false}, {}},
      {"no days authored", 5, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Makes each case a first launch; claims stored by the case before would otherwise still
    // count.
    fs::remove_all(dir);
    LaunchAt(kMarch30 + 600);
    // Only this second launch carries the case's flags. With 40 days away and seven authored days,
    // the walk starts at day 6 and not at 40.
    RecordingCalendar& later = LaunchAt(kMarch30 + c.daysAway * kDay + 900, 0, nullptr, c.flags);
    EXPECT_EQ(later.IsExistRewardable(), !c.granted.empty());
    EXPECT_EQ(later.Reward(), static_cast<int>(c.granted.size()));
    EXPECT_EQ(later.granted, c.granted);
    for (int day : c.granted) EXPECT_TRUE(later.DidRewarded(day)) << day;
    EXPECT_FALSE(later.IsExistRewardable());
    EXPECT_EQ(later.Reward(), 0);
    EXPECT_EQ(later.granted.size(), c.granted.size()) << "each day is claimed once, ever";
  }
}

TEST_F(Calendar, AClaimLeftForLaterStaysClaimableAndTheNextDayAddsItsOwn) {
  LaunchAt(kMarch30 + 600);
  LaunchAt(kMarch30 + kDay + 600).Reward();
  EXPECT_EQ(calendar->granted, (std::vector<int>{1, 0}));
  RecordingCalendar& third = LaunchAt(kMarch30 + 3 * kDay + 600);
  // Days 1 and 0 went on the second launch. Day 2 had no launch of its own and is claimed here
  // together with day 3.
  EXPECT_EQ(third.Reward(), 2);
  EXPECT_EQ(third.granted, (std::vector<int>{3, 2}));
}

TEST_F(Calendar, AClockTurnedBackBeforeTheStartDayLeavesNothingClaimable) {
  LaunchAt(kMarch30 + 600);
  engine::Prefs::SetInt(calendar->StartDayKey(), 3);  // started on day 3; the clock now reads day 0
  RecordingCalendar& back = LaunchAt(kMarch30 + 700);
  // Retention day 0 minus the stored start day 3.
  EXPECT_EQ(back.GetTodayRewardDay(), -3);
  EXPECT_FALSE(back.IsExistRewardable());
  EXPECT_EQ(back.Reward(), 0);
  EXPECT_TRUE(back.granted.empty());
  EXPECT_EQ(StoredStartDay(), 3) << "a start in the future is kept: the clock may come right again";
}

TEST_F(Calendar, ExtremeOrUnusableStartDaysAreBoundedAndNothingClaimedIsLost) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> store;
    int startAfter;  // the start day the calendar reads afterwards
    const char* log;
  };
  const Case cases[] = {
      {"the largest int", [](const std::string& k) { engine::Prefs::SetInt(k, INT_MAX); }, INT_MAX, nullptr},
      {"the smallest int", [](const std::string& k) { engine::Prefs::SetInt(k, INT_MIN); }, 9,
       "holds -2147483648; the calendar restarts today"},
      {"below zero", [](const std::string& k) { engine::Prefs::SetInt(k, -1); }, 9, "holds -1"},
      {"a string", [](const std::string& k) { engine::Prefs::SetString(k, "monday"); }, 9,
       "a value that is not an int"},
      {"a float", [](const std::string& k) { engine::Prefs::SetFloat(k, 2.5f); }, 9, "a value that is not an int"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    LaunchAt(kMarch30 + 600);
    // This claim is what the restarted calendar meets again: its new day 0 is already marked, so
    // the later Reward() grants nothing.
    calendar->Reward();  // day 0 claimed on the first day
    c.store(calendar->StartDayKey());
    // Cleared before the launch, because onStart reads the stored value and logs the bad ones. By
    // the time the test calls StartRetentionDay() itself, the value has been replaced.
    engine::Log::ClearLines();
    RecordingCalendar& later = LaunchAt(kMarch30 + 9 * kDay + 600);
    // Nine days on, an unusable start is replaced by 9 and the reward day is 9 - 9 = 0. INT_MAX is
    // a usable int and stays, which puts the reward day far below 0.
    EXPECT_EQ(later.StartRetentionDay(), c.startAfter);
    // A log line is expected exactly when the case names one.
    EXPECT_EQ(c.log != nullptr, engine::Log::Contains("[ DailyReward ]"));
    EXPECT_TRUE(!c.log || engine::Log::Contains(c.log)) << (c.log ? c.log : "");
    later.Reward();
    EXPECT_TRUE(later.DidRewarded(0)) << "the day claimed stays claimed";
    EXPECT_TRUE(later.granted.empty())
        << "restarted today, day 0 is claimed already; started in the far future, nothing has come";
    // Retention day 9 lies past the seven authored days, so a claim made under the wrong day
    // number would show up here.
    for (int day = 7; day < 12; ++day) EXPECT_FALSE(engine::Prefs::HasKey(later.RewardedKey(day))) << day;
  }
}

TEST_F(Calendar, AFarClockWalksOnlyTheAuthoredDays) {
  LaunchAt(kMarch30 + 600);
  // kDay is 64 bits wide, so the product of 172,800,000,000 seconds is not cut to an int.
  RecordingCalendar& far = LaunchAt(kMarch30 + 2'000'000 * kDay);
  EXPECT_GT(far.GetTodayRewardDay(), 1'000'000);
  EXPECT_EQ(far.Reward(), 7);
  EXPECT_EQ(far.granted.front(), 6);
  EXPECT_FALSE(far.IsExistRewardable());
}

TEST_F(Calendar, TheDayTurnsAtLocalMidnightAcrossADaylightSavingChangeAndAZoneMoveChangesNoCount) {
  // Takes a UTC time and gives the offset in force then: one hour before the change, two hours
  // from it on.
  const auto zone = [](int64_t utc) { return utc < kSpringForwardUtc ? 3600 : 7200; };
  LaunchAt(kMarch30 + 23 * 3600 + 50 * 60, 3600, zone);  // 23:50 before the change
  // Local clocks moved on by 24 hours and 9 minutes since the first launch, but only 23 hours and
  // 9 minutes really passed. The offset handed over has to match what the rule gives at that time.
  EXPECT_EQ(LaunchAt(kMarch30 + kDay + 23 * 3600 + 59 * 60, 7200, zone).GetTodayRewardDay(), 1)
      << "23:59 on the short day is still day 1";
  EXPECT_EQ(LaunchAt(kMarch30 + 2 * kDay + 60, 7200, zone).GetTodayRewardDay(), 2) << "00:01 local: day 2";

  // Flying nine hours east on day 2: the same local day, the same count.
  const int64_t utcNoon = kMarch30 + 2 * kDay + 12 * 3600 - 7200;
  const int before = LaunchAt(utcNoon + 7200, 7200).GetTodayRewardDay();
  // The same instant as the launch before, 10:00 UTC. The local clock reads 12:00 first and 19:00
  // now, on one date.
  const int after = LaunchAt(utcNoon + 9 * 3600, 9 * 3600).GetTodayRewardDay();
  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, before);
}

TEST_F(Calendar, ARewardThatCannotBeGrantedClaimsNoDay) {
  LaunchAt(kMarch30 + 600);
  RecordingCalendar& later = LaunchAt(kMarch30 + 2 * kDay + 600);
  later.canReward = false;
  EXPECT_EQ(later.Reward(), 0);
  EXPECT_TRUE(later.granted.empty());
  // The refusal comes before any day is marked, which is why days 2, 1 and 0 can all be claimed
  // once canReward is true again.
  for (int day = 0; day <= 2; ++day) EXPECT_FALSE(later.DidRewarded(day)) << day;
  later.canReward = true;
  EXPECT_EQ(later.Reward(), 3) << "the days wait for a time they can be granted";
}

TEST_F(Calendar, WithoutACalendarInTheSceneInstanceAnswersNoneAndCreatesNothing) {
  LaunchAt(kMarch30 + 600);
  engine::Scene::Destroy(calendar->sceneObject());
  world->Step();
  // Makes sure the line found below comes from this call to Instance().
  engine::Log::ClearLines();
  EXPECT_EQ(DailyReward::Instance(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("no daily reward calendar in the scene"));
  EXPECT_EQ(world->engine().scene(0)->AllComponents<DailyReward>(true).size(), 0u);
}

}  // namespace
}  // namespace Orvo::Encourage
