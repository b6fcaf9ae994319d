/*
 * Runs the statistics through successive launches that share one data folder, with a fake clock
 * and fake remote settings in place of the real ones. LaunchAt tears down the previous world,
 * builds the next at a chosen local time, loads a scene with Status and RemoteConfig and steps one
 * frame. The tests then compare the getters, the stored Prefs and the log. What one launch stored
 * is thus what the next one reads, including values corrupted on purpose in between.
 */
#include "lib/engage/status.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"
#include "engine/services/remote_settings_fake.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "lib/engage/engage_register.h"
#include "lib/remote/remote_register.h"
#include "lib/util/util.h"

namespace Orvo::Application {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kDay = 86'400;
// 2024-03-30 00:00 local, the day before the spring-forward of a UTC+1 zone
// (2024-03-31 01:00 UTC, when local clocks go from 02:00 to 03:00).
constexpr int64_t kMarch30 = 1'711'756'800;
// 25 hours after kMarch30, both taken as plain seconds since the epoch.
constexpr int64_t kSpringForwardUtc = 1'711'846'800;

// One data folder launched several times, each launch at a wall-clock time.
class Launches : public ::testing::Test {
 protected:
  // Process id and test name keep tests running in parallel out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("quorl_status_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Declared before the world, which is given its address and must not outlive it.
  engine::ComponentRegistry registry;
  std::unique_ptr<engine::testing::World> world;
  engine::FakeClock* clock = nullptr;
  engine::FakeRemoteSettings* remote = nullptr;

  Launches() {
    // Clears what an aborted run with the same process id may have left, so the first launch finds
    // an empty store.
    fs::remove_all(dir);
    RegisterRemoteComponents();
  }
  ~Launches() override {
    // The world goes first: ending it commits the prefs, which would otherwise write into a folder
    // already removed.
    world.reset();
    fs::remove_all(dir);
  }
  void RegisterRemoteComponents() {
    Orvo::Third::RegisterRemoteComponents(registry);
    RegisterEngageComponents(registry);
  }
  // Ends the previous launch (prefs are committed) and starts the next at
  // `localNow` with a fixed local offset, or by the zone's rule.
  Status& LaunchAt(int64_t localNow, int32_t offset = 0, std::function<int32_t(int64_t)> rule = nullptr) {
    // Must come before the new world is built, or that world could read the folder before the old
    // prefs are committed. It also invalidates the Status reference returned by the previous call.
    world.reset();
    engine::testing::WorldOptions o;
    o.dataDir = dir.string();
    o.registry = &registry;
    world = std::make_unique<engine::testing::World>(o);
    // The fake clock takes a UTC time, so the local time is converted with the offset in force at
    // that moment.
    auto fake = std::make_unique<engine::FakeClock>(localNow - offset, offset);
    if (rule) fake->SetOffsetRule(std::move(rule));
    // Kept as a plain pointer because the engine takes ownership on the next line.
    clock = fake.get();
    world->engine().SetClock(std::move(fake));
    // Clock and settings are installed before the scene loads, since the counters read the time as
    // they are created.
    remote = &engine::FakeRemoteSettings::Install(world->engine());
    world->LoadScene(R"({"objects": [
      {"name": "Status", "components": [{"type": "Status"}]},
      {"name": "RemoteConfig", "components": [{"type": "RemoteConfig"}]}]})");
    world->Step();
    return *Status::Instance();
  }
};

TEST_F(Launches, TheRetentionDayCountsFromTheFirstDayAtTheLaunchSeconds) {
  Status& first = LaunchAt(kMarch30 + 23 * 3600 + 59 * 60 + 30);  // 23:59:30
  EXPECT_EQ(first.LaunchCount(), 1);
  EXPECT_EQ(first.RetentionDay(), 0);
  EXPECT_TRUE(first.IsFTUE());
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);

  // 23 hours, 59 minutes and 40 seconds after day zero, so no whole day has passed although the
  // date has changed.
  Status& second = LaunchAt(kMarch30 + kDay + 10);  // 00:00:10 the next night
  EXPECT_EQ(second.RetentionDay(), 0) << "day zero is 00:00:30 of the first day";
  EXPECT_EQ(second.LaunchCount(), 2);
  EXPECT_FALSE(second.IsFTUE());
  EXPECT_EQ(engine::Prefs::GetInt("launchCounter"), 2);

  EXPECT_EQ(LaunchAt(kMarch30 + kDay + 30).RetentionDay(), 1) << "from 00:00:30 on";
}

TEST_F(Launches, ADaylightSavingChangeMovesNoDay) {
  const auto zone = [](int64_t utc) { return utc < kSpringForwardUtc ? 3600 : 7200; };
  LaunchAt(kMarch30 + 10, 3600, zone);
  // Only 47 hours and 10 seconds really pass between the launches, which would count as 1 day in
  // UTC. In local time it is 2 days and 10 seconds.
  EXPECT_EQ(LaunchAt(kMarch30 + 2 * kDay + 20, 7200, zone).RetentionDay(), 2);
}

TEST_F(Launches, ACorruptOrFutureStampReadsDayZero) {
  struct Case {
    const char* name;
    const char* stamp;
    const char* log;
  };
  const Case cases[] = {
      {"not a number", "yesterday", "\"retentionStamp\" holds \"yesterday\", not a date"},
      {"no date in the years 1 to 9999", "3155378976000000000", "not a date"},
      {"a clock turned back", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This launch exists to open the store; the stamp is then replaced, and the next launch reads
    // the replacement.
    LaunchAt(kMarch30 + 5 * kDay);
    // A null stamp stands for the clock case: day zero is set four days after the launch day,
    // which gives a negative count that is clamped to 0 without a log line.
    engine::Prefs::SetString("retentionStamp",
                             c.stamp ? std::string(c.stamp) : Orvo::Util::Util::ToBinaryDateText(kMarch30 + 9 * kDay));
    // Dropping earlier lines ensures that a match below comes from the launch under test.
    engine::Log::ClearLines();
    Status& status = LaunchAt(kMarch30 + 5 * kDay + 3600);
    EXPECT_EQ(status.RetentionDay(), 0);
    if (c.log) {
      EXPECT_TRUE(engine::Log::Contains(c.log));
      EXPECT_EQ(Orvo::Util::Util::FromBinaryDateText(engine::Prefs::GetString("retentionStamp")),
                kMarch30 + 5 * kDay + 0)
          << "rewritten as today's day zero";
    }
  }
}

TEST_F(Launches, PlayTimeCountsForegroundSecondsAndSurvivesACorruptStore) {
  Status& first = LaunchAt(kMarch30);
  // Slightly over three seconds, so that the third one-second wait has surely ended.
  world->StepSeconds(3.05f);
  EXPECT_EQ(first.TotalPlayTime(), 3);
  EXPECT_EQ(first.InstantPlayTime(), 3);

  world->AppPause(true);
  world->Step();
  EXPECT_EQ(engine::Prefs::GetString("totalPlayTime"), "3") << "saved at pause";
  world->AppPause(false);
  world->engine().Tick(600.0f);  // ten minutes away, reported with the return
  world->StepSeconds(2.05f);
  // 3 + 2 rather than 605: the return moved the reference time past the long frame.
  EXPECT_EQ(first.TotalPlayTime(), 5) << "time in the background is not play time";

  Status& second = LaunchAt(kMarch30 + 3600);
  EXPECT_EQ(second.TotalPlayTime(), 3) << "killed without a pause: the time since the last save is lost";
  EXPECT_EQ(second.InstantPlayTime(), 0);

  engine::Prefs::SetString("totalPlayTime", "lots");
  engine::Log::ClearLines();
  Status& third = LaunchAt(kMarch30 + 7200);
  EXPECT_EQ(third.TotalPlayTime(), 0);
  EXPECT_TRUE(engine::Log::Contains("\"totalPlayTime\" holds \"lots\""));
  // No pause or quit has happened in this launch, so the "0" was written while the counter was
  // being created.
  EXPECT_EQ(engine::Prefs::GetString("totalPlayTime"), "0") << "overwritten";
}

TEST_F(Launches, LaunchIsLoggedOnceAfterAFetchAndNeverWithout) {
  LaunchAt(kMarch30);
  engine::Log::ClearLines();
  // Long enough for several rechecks at 1.5 seconds, each of which finds nothing fetched.
  world->StepSeconds(10.0f);
  EXPECT_FALSE(engine::Log::Contains("Launch 1"));

  remote->PostFetch("{}");
  world->StepSeconds(1.6f);
  remote->CompleteFetch("{}");
  // Covers more than one recheck interval, so the event has time to appear and a repeated one
  // would show as well.
  world->StepSeconds(3.0f);
  int launches = 0;
  // Counts matching lines, because Contains could not tell one event from two.
  for (const std::string& line : engine::Log::Lines())
    if (line.find("[ ORVO I ][ Analytics ] : Launch 1") != std::string::npos) ++launches;
  EXPECT_EQ(launches, 1);
}

}  // namespace
}  // namespace Orvo::Application
