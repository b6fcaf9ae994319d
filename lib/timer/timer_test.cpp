/*
 * Checks the countdown against hand-worked numbers by launching a small test world on a fake UTC
 * clock. A typical test starts a world, writes a start stamp into Prefs, loads a scene holding a
 * probe and a timer, and compares what the probe recorded with the timer's state and the stamp
 * left behind. StartWorld comes before the stamp is stored and Load after it, because an active
 * timer does its first reckoning while loading. The final test covers ScheduledTasker in a world
 * of its own.
 */
#include "lib/timer/timer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/testing/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "lib/timer/scheduled_tasker.h"
#include "lib/timer/timer_register.h"
#include "lib/util/util.h"

namespace Orvo::Scheduler {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kNow = 1'711'846'800;  // 2024-03-31 01:00 UTC
// The instant that the cold-start stamp "0" stands for, from which the expected count of a first
// run is worked out.
constexpr int64_t kYearOneUtc = -62'135'596'800;
// Must equal Timer::prefKeyPrefix followed by the id "reload" that Load gives the timer.
const std::string kKey = "lastStampreload";

// Subscribes to the timer "RestReloadTime" in its onCreate, as the magazine
// and the reload displays do, and records every callback.
class TimerProbe : public engine::Component {
 public:
  std::vector<int> hours, minutes, seconds, completes;
  // The subscriptions have to stand before the timer's first step, since that step emits while the
  // scene is still loading and a late subscriber would miss it.
  void onCreate() override {
    engine::SceneObject* object = engine::Scene::FindIncludingInactive("RestReloadTime");
    Timer* timer = object ? object->GetComponent<Timer>() : nullptr;
    if (!timer) return;
    subs.push_back(timer->onChangeHourAsObservable().Subscribe([this](int v) { hours.push_back(v); }));
    subs.push_back(timer->onChangeMinuteAsObservable().Subscribe([this](int v) { minutes.push_back(v); }));
    subs.push_back(timer->onChangeSecondAsObservable().Subscribe([this](int v) { seconds.push_back(v); }));
    subs.push_back(timer->onCompleteAsObservable().Subscribe([this](int v) { completes.push_back(v); }));
  }
  static void Describe(engine::Fields<TimerProbe>&) {}

 private:
  std::vector<engine::Subscription> subs;
};

// One data folder, launched as often as a test likes; each launch at a UTC
// instant with a local offset rule.
class TimerLaunches : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("quorl_timer_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  engine::ComponentRegistry registry;
  std::unique_ptr<engine::testing::World> world;
  engine::FakeClock* clock = nullptr;

  TimerLaunches() {
    fs::remove_all(dir);
    RegisterTimerComponents(registry);
    registry.Register<TimerProbe>("TimerProbe");
  }
  ~TimerLaunches() override {
    world.reset();
    fs::remove_all(dir);
  }

  void StartWorld(int64_t nowUtc, std::function<int32_t(int64_t)> offsetRule) {
    // The old world is destroyed explicitly: the assignment below would build the new one first,
    // and two would exist at once on the same folder.
    world.reset();
    engine::testing::WorldOptions o;
    o.dataDir = dir.string();
    o.registry = &registry;
    o.dt = 0.02f;
    world = std::make_unique<engine::testing::World>(o);
    auto fake = std::make_unique<engine::FakeClock>(nowUtc, 0);
    if (offsetRule) fake->SetOffsetRule(std::move(offsetRule));
    // The raw pointer is taken before ownership moves to the engine, and serves the tests until
    // the next StartWorld replaces the world.
    clock = fake.get();
    world->engine().SetClock(std::move(fake));
    engine::Log::ClearLines();
  }
  // Stored start `startUtc` (nullopt: none; a text: stored as is).
  void StoreStamp(const std::string& text) { engine::Prefs::SetString(kKey, text); }
  void StoreStart(int64_t startUtc) { StoreStamp(Util::Util::ToBinaryDateTextUtc(startUtc)); }

  // Doubled braces are fmt's escape for literal JSON braces. With active false the timer's object
  // loads hidden, so that a test decides when it is enabled.
  void Load(int64_t time, int32_t maxSaveInvoke = 50, bool active = true) {
    world->LoadScene(fmt::format(R"({{"objects": [
      {{"name": "Probe", "components": [{{"type": "TimerProbe"}}]}},
      {{"name": "RestReloadTime", "active": {}, "components": [
        {{"type": "Timer", "id": "reload", "time": {}, "maxSaveInvoke": {}}}]}}]}})",
                                 active ? "true" : "false", time, maxSaveInvoke));
  }
  TimerProbe& probe() { return *engine::Scene::FindIncludingInactive("Probe")->GetComponent<TimerProbe>(); }
  Timer& timer() { return *engine::Scene::FindIncludingInactive("RestReloadTime")->GetComponent<Timer>(); }
  std::optional<int64_t> StoredStart() { return Util::Util::FromBinaryDateTextUtc(engine::Prefs::GetString(kKey, "")); }
};

TEST_F(TimerLaunches, TheFirstReckoningCountsThePeriodsSinceTheStoredStart) {
  struct Case {
    const char* name;
    int64_t secondsAgo;
    std::vector<int> completes;
    std::vector<int> hms;  // the display after the reckoning
    bool stampRewritten;
  };
  // Worked from rest = 60 - secondsAgo: 150 gives -90 and 1 + 90 / 60 = 2; 100 h give 6000, which
  // the cap reduces to 0, yet the callback still fires with that 0; -100 gives a rest of 160 s,
  // shown as 2 min 40 s.
  const Case cases[] = {
      {"30 s into a period", 30, {}, {0, 0, 30}, false},
      {"two periods and 30 s: the 30 s are dropped", 150, {2}, {0, 1, 0}, true},
      {"100 h: 6000 periods, reduced by the cap of 50", 100 * 3600, {0}, {0, 1, 0}, true},
      {"100 h 3 min: 6003 periods", 100 * 3600 + 180, {3}, {0, 1, 0}, true},
      {"the clock turned back 100 s", -100, {}, {0, 2, 40}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWorld(kNow, nullptr);
    // The cases share one data folder, so the stamp of the case before is removed.
    engine::Prefs::DeleteAll();
    StoreStart(kNow - c.secondsAgo);
    Load(60);
    EXPECT_EQ(probe().completes, c.completes);
    EXPECT_EQ((std::vector<int>{timer().Hour(), timer().Minute(), timer().Second()}), c.hms);
    // The first display fires all three callbacks once.
    EXPECT_EQ(probe().hours, std::vector<int>{c.hms[0]});
    EXPECT_EQ(probe().minutes, std::vector<int>{c.hms[1]});
    EXPECT_EQ(probe().seconds, std::vector<int>{c.hms[2]});
    // A completed period moves the stamp; an unfinished one must keep its start, or its elapsed
    // time would be lost.
    EXPECT_EQ(StoredStart(), c.stampRewritten ? kNow : kNow - c.secondsAgo);
  }
}

TEST_F(TimerLaunches, ColdStartStoresZeroAndSaturatesAnUncappedCount) {
  struct Case {
    int64_t time;
    int32_t maxSaveInvoke;
    int expected;
  };
  // This is 63,847,443,600 s, or 1,064,124,060 periods of 60 s: that fits an int and leaves 10
  // after the cap of 50, whereas periods of 1 s exceed the int range and are reported as its
  // maximum.
  const int64_t passed = kNow - kYearOneUtc;
  const Case cases[] = {
      {60, 50, static_cast<int>((1 + (passed - 60) / 60) % 50)},
      {60, 0, static_cast<int>(1 + (passed - 60) / 60)},
      {1, 0, std::numeric_limits<int>::max()},  // about 6.4e10 periods
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("time {} maxSaveInvoke {}", c.time, c.maxSaveInvoke));
    StartWorld(kNow, nullptr);
    engine::Prefs::DeleteAll();
    Load(c.time, c.maxSaveInvoke);
    EXPECT_EQ(probe().completes, std::vector<int>{c.expected});
    EXPECT_EQ(StoredStart(), kNow);
  }
}

TEST_F(TimerLaunches, CountsDownOnRealTimeAlsoWhileTheTimeScaleIsZero) {
  StartWorld(kNow, nullptr);
  StoreStart(kNow);
  Load(61);
  engine::Time::HoldPause(this);
  world->StepSeconds(2.5f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // Two whole seconds fit into 2.5 s, so 61 has gone down to 59, passing 60, which shows as 1 min
  // 0 s.
  EXPECT_EQ(timer().RestSec(), 59);
  // The minute callback fires on change only; the second one every second.
  EXPECT_EQ(probe().minutes, (std::vector<int>{1, 0}));
  EXPECT_EQ(probe().seconds, (std::vector<int>{1, 0, 59}));
  engine::Time::ReleasePause(this);
  // The clock is read only at the start: a completed period comes from the count.
  EXPECT_TRUE(world->StepUntil([&] { return !probe().completes.empty(); }, 60 * 60));
  EXPECT_EQ(probe().completes, std::vector<int>{1});
  EXPECT_EQ(timer().RestSec(), 61);
}

TEST_F(TimerLaunches, AResumeRecomputesTheRestFromTheClock) {
  StartWorld(kNow, nullptr);
  StoreStart(kNow);
  Load(60);
  world->StepSeconds(10.5f);
  // Frames do not move the fake clock, so the 10 s just played are added by hand; the resume then
  // sees 10 + 300.
  clock->Advance(10);
  EXPECT_EQ(timer().Second(), 50);
  world->AppPause(true);
  world->Step();
  EXPECT_FALSE(timer().IsTicking());
  clock->Advance(300);
  world->StepSeconds(3.0f);  // nothing counts while paused
  EXPECT_EQ(timer().Second(), 50);
  world->AppPause(false);
  world->Step();
  // 310 s since the start: five periods, the next one starting now.
  EXPECT_EQ(probe().completes, std::vector<int>{5});
  // The rest was 60 - 310 = -250, hence 1 + 250 / 60 = 5; the 10 s left over are dropped and a
  // full period begins.
  EXPECT_EQ(timer().RestSec(), 60);
  EXPECT_EQ(StoredStart(), kNow + 310);
}

TEST_F(TimerLaunches, OffsetChangesBetweenLaunchesNeitherAddNorRemovePeriods) {
  // A constexpr local can be read inside the lambdas below without being captured.
  constexpr int64_t kChange = kNow + 300;  // between the two launches
  struct Case {
    const char* name;
    std::function<int32_t(int64_t)> rule;
  };
  // A reckoning in local time would go wrong here: spring forward would add 3600 s, making 70
  // periods and 20 after the cap, instead of 600 / 60 = 10.
  const Case cases[] = {
      {"fixed offset", [](int64_t) { return 3600; }},
      {"spring forward", [](int64_t t) { return t < kChange ? 3600 : 7200; }},
      {"fall back", [](int64_t t) { return t < kChange ? 7200 : 3600; }},
      {"new time zone", [](int64_t t) { return t < kChange ? -5 * 3600 : 9 * 3600; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWorld(kNow, c.rule);
    engine::Prefs::DeleteAll();
    Load(60);  // the cold start begins a period now
    // No DeleteAll before the second launch: it has to find the start that the first one stored.
    StartWorld(kNow + 600, c.rule);
    Load(60);
    EXPECT_EQ(probe().completes, std::vector<int>{10});
  }
}

TEST_F(TimerLaunches, AStampThatIsNoDateRestartsAFullPeriodAndGrantsNothing) {
  // The texts fail to parse for different reasons, such as a fraction, a number beyond 64 bits, a
  // negative value or a leading space.
  const char* stamps[] = {"abc", "", "12.5", "99999999999999999999", "-1", " 5"};
  for (const char* stamp : stamps) {
    SCOPED_TRACE(stamp);
    StartWorld(kNow, nullptr);
    StoreStamp(stamp);
    Load(60);
    EXPECT_TRUE(engine::Log::Contains(fmt::format("stored {} \"{}\" is not a date", kKey, stamp)));
    EXPECT_TRUE(probe().completes.empty());
    EXPECT_EQ(timer().RestSec(), 60);
    EXPECT_EQ(StoredStart(), kNow);
    world->StepSeconds(1.5f);
    EXPECT_EQ(timer().Second(), 59);
  }
}

TEST_F(TimerLaunches, APeriodOfZeroOrLessLogsOnceAndNeverTicks) {
  for (int64_t time : {int64_t{0}, int64_t{-5}}) {
    SCOPED_TRACE(time);
    StartWorld(kNow, nullptr);
    // Loaded hidden, then enabled twice, so the check of the period runs twice on one component
    // and must log only the first time.
    Load(time, 50, false);
    engine::SceneObject* object = engine::Scene::FindIncludingInactive("RestReloadTime");
    object->SetActive(true);
    object->SetActive(false);
    object->SetActive(true);
    world->StepSeconds(2.0f);
    size_t lines = 0;
    for (const std::string& line : engine::Log::Lines()) lines += line.find("never ticks") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    EXPECT_FALSE(timer().IsTicking());
    EXPECT_TRUE(probe().completes.empty());
    EXPECT_TRUE(probe().seconds.empty());
  }
}

// Records the tasks it handles with the real time they came at.
class RecordingTasker : public Orvo::ScheduledTask::ScheduledTasker<int> {
 public:
  std::vector<std::pair<int, float>> handled;
  static void Describe(engine::Fields<RecordingTasker>&) {}

 protected:
  void HandleTask(int task) override { handled.emplace_back(task, engine::Time::realtimeSinceStartup()); }
};

TEST(ScheduledTasker, HandlesTasksInBookingOrderNoEarlierThanTheirTime) {
  engine::testing::WorldOptions options;
  options.dt = 0.1f;
  engine::testing::World world(options);
  auto* tasker = world.scene()->CreateObject("Tasker")->AddComponent<RecordingTasker>();
  tasker->Book(1, 0.25f);
  tasker->Book(2, 0.05f);  // waits for the first
  tasker->Book(3, 0.55f);
  world.StepSeconds(1.0f);
  ASSERT_EQ(tasker->handled.size(), 3u);
  EXPECT_EQ(tasker->handled[0].first, 1);
  EXPECT_EQ(tasker->handled[1].first, 2);
  EXPECT_EQ(tasker->handled[2].first, 3);
  EXPECT_GE(tasker->handled[0].second, 0.25f);
  EXPECT_GE(tasker->handled[2].second, 0.55f);
  EXPECT_EQ(tasker->PendingCount(), 0);
  tasker->Book(4, 0.0f);  // handled from the next frame on, never inside Book
  tasker->Clear();
  world.StepSeconds(0.5f);
  // Still 3: Clear dropped the fourth task before a frame could handle it.
  EXPECT_EQ(tasker->handled.size(), 3u);
}

}  // namespace
}  // namespace Orvo::Scheduler
