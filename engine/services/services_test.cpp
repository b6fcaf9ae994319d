// The local platform stand-ins: events.jsonl, the consent file, the share
// sheet's folder and the simulated ad network.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/services/consent_store.h"
#include "engine/services/events_log.h"
#include "engine/services/measurement.h"
#include "engine/services/share_sheet.h"
#include "engine/services/simulated_ad_network.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  // The root of the folder. gtest knows the current test only while one runs, so a TempDir has to
  // be made inside a test body.
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() /
           ("quorl-services-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before its destructor may have left files here; they would add lines or
    // pictures to the counts below.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string File(const std::string& name) const { return (path / name).string(); }
};

// Gives the lines without their newlines, and an empty list when the file cannot be opened, so a
// missing file shows up as a wrong count.
std::vector<std::string> ReadLines(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Eight threads share one log and append 200 events each, which must give 8 * 200 = 1600 lines.
// Two writes run together would break the count or the shape of a line.
TEST(EventsLog, WritesOneWholeJsonLinePerEventFromManyThreads) {
  TempDir dir;
  EventsLog log(dir.path.string());
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&log, t] {
      for (int i = 0; i < 200; ++i) log.Append("analytics", "tick", {{"thread", int64_t{t}}, {"i", int64_t{i}}});
    });
  // The threads are joined before the file is read. The log itself is still alive, so the lines
  // have to reach the file without waiting for its destructor.
  for (auto& th : threads) th.join();
  const auto lines = ReadLines(dir.File("events.jsonl"));
  ASSERT_EQ(lines.size(), 1600u);
  for (const auto& line : lines) {
    ASSERT_EQ(line.front(), '{');
    ASSERT_EQ(line.back(), '}');
    // The fragment stops right after "thread": so that it matches whichever thread wrote the line.
    ASSERT_NE(line.find(R"("service":"analytics","name":"tick","parameters":{"thread":)"), std::string::npos) << line;
  }
}

TEST(EventsLog, EncodesEveryValueKindAndEscapesText) {
  const std::string line = EventsLog::Encode(
      "T", "social", "a\"b", {{"flag", true}, {"n", int64_t{-3}}, {"x", 0.5}, {"s", std::string("line\nbreak\\\x01")}});
  EXPECT_EQ(
      line,
      R"({"time":"T","service":"social","name":"a\"b","parameters":{"flag":true,"n":-3,"x":0.5,"s":"line\nbreak\\\u0001"}})");
}

TEST(EventsLog, AnUnwritableFolderIsLoggedOnceAndPlayGoesOn) {
  TempDir dir;
  // An ordinary file stands where the log expects its folder, so nothing can be created inside it,
  // whatever rights the user running the test has.
  const std::string notAFolder = dir.File("file");
  std::ofstream(notAFolder) << "x";
  // The log lines are shared by the tests of this process; without clearing them, messages from an
  // earlier test could be counted as failures here.
  Log::ClearLines();
  EventsLog log(notAFolder);
  log.Append("analytics", "one");
  log.Append("analytics", "two");
  int failures = 0;
  for (const auto& l : Log::Lines())
    if (l.find("cannot write") != std::string::npos) ++failures;
  // Two appends fail but only one message is allowed, so that a full session on a bad folder does
  // not flood the log.
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(log.Lines().size(), 2u) << "kept in memory";
}

TEST(LocalMeasurement, KeysAndUserIdsAreNeverWritten) {
  auto events = std::make_shared<EventsLog>("");
  LocalAttribution attribution(events);
  attribution.Initialize("secret_api_key1", "0123456789abcdef0123456789abcdef");
  attribution.SetCustomUserId("player-42");
  EXPECT_TRUE(attribution.IsInitialized());
  // Looks at what the log holds in memory, after both the keys and the user id have been handed
  // over.
  for (const auto& line : events->Lines()) {
    EXPECT_EQ(line.find("secret_api_key1"), std::string::npos);
    EXPECT_EQ(line.find("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(line.find("player-42"), std::string::npos);
  }
  // The last line proves that setting the id was recorded at all, as a flag in place of the id;
  // without it the loop above could pass because nothing was logged.
  EXPECT_NE(events->Lines().back().find(R"("hasUserId":true)"), std::string::npos);
}

// Each key falls back by itself: in the wrong type case the integer returns to the caller's
// default 0 while the string next to it is still read as "CP". A file that does not exist is a
// normal state and logs nothing.
TEST(FileConsentStore, ReadsTheFileAfreshAndFallsBackWithALogLine) {
  struct Case {
    const char* name;
    const char* content;  // null: no file
    int gdpr;
    std::string tc;
    const char* logged;  // a fragment of the log, or null for none
  };
  const Case cases[] = {
      {"no file", nullptr, 0, "", nullptr},
      {"both keys", R"({"IABTCF_gdprApplies": 1, "IABTCF_TCString": "CPabc"})", 1, "CPabc", nullptr},
      {"a missing key", R"({"IABTCF_gdprApplies": 1})", 1, "", "no string \"IABTCF_TCString\""},
      {"a wrong type", R"({"IABTCF_gdprApplies": "yes", "IABTCF_TCString": "CP"})", 0, "CP",
       "no integer \"IABTCF_gdprApplies\""},
      {"not JSON", "{broken", 0, "", "is not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case: the previous one is deleted at the end of its pass, so the case
    // without a file finds an empty folder.
    TempDir dir;
    if (c.content) std::ofstream(dir.File("consent.json")) << c.content;
    Log::ClearLines();
    FileConsentStore store(dir.path.string());
    EXPECT_EQ(store.GetInt("IABTCF_gdprApplies", 0), c.gdpr);
    EXPECT_EQ(store.GetString("IABTCF_TCString", ""), c.tc);
    if (c.logged) {
      EXPECT_TRUE(Log::Contains(c.logged));
    } else {
      EXPECT_FALSE(Log::Contains("[ Consent ]"));
    }
  }
}

// One store object answers before and after the file appears, so a value cached at the first read
// would fail the second check.
TEST(FileConsentStore, SeesAChangeWithoutRestarting) {
  TempDir dir;
  FileConsentStore store(dir.path.string());
  EXPECT_EQ(store.GetInt("IABTCF_gdprApplies", 0), 0);
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // next read.
  std::ofstream(dir.File("consent.json")) << R"({"IABTCF_gdprApplies": 1})";
  EXPECT_EQ(store.GetInt("IABTCF_gdprApplies", 0), 1);
}

// Collects the network's events as they come from its thread.
struct Events {
  // Guards both lists, which the network's thread fills while the test's thread reads.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> seen;
  // Runs parallel to seen: entry i is the thread that delivered event i.
  std::vector<std::thread::id> threads;

  // The returned function keeps a pointer to this object, so the object has to stay in place while
  // events can still arrive.
  std::function<void(const AdEvent&)> Listener() {
    return [this](const AdEvent& e) {
      // Indexed by the numeric value of the event kind, so the names must follow the order of that
      // enum. A loaded interstitial becomes "INTER Loaded".
      static const char* names[] = {"Loaded", "LoadFailed", "Displayed", "DisplayFailed",
                                    "Hidden", "Reward",     "Revenue"};
      std::lock_guard lock(mutex);
      seen.push_back(std::string(AdFormatLabel(e.format)) + " " + names[static_cast<int>(e.kind)]);
      threads.push_back(std::this_thread::get_id());
      changed.notify_all();
    };
  }
  // True once at least count events have come, false after ten seconds. It does not show that no
  // more will follow; a test that cares has to wait a while and compare the whole list.
  bool WaitFor(size_t count) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), [&] { return seen.size() >= count; });
  }
  std::vector<std::string> Seen() {
    std::lock_guard lock(mutex);
    return seen;
  }
};

// A file system that keeps times to the second (and a fast hand): the saved
// pictures tie on their time, and still come oldest first, "-9" before "-10".
TEST(LocalShareSheet, PicturesOfTheSameSecondKeepTheirOrder) {
  TempDir dir;
  const fs::path folder = dir.path / LocalShareSheet::kFolder;
  fs::create_directories(folder);
  // One time is forced on every picture, leaving only the number to order them. Sorted as text,
  // 10, 11 and 12 would come before 2.
  const auto second = fs::file_time_type::clock::now();
  std::vector<std::string> written;
  for (int n = 1; n <= 12; ++n) {
    written.push_back((folder / ("share-20261224-133647-" + std::to_string(n) + ".png")).string());
    std::ofstream(written.back()) << "png";
    fs::last_write_time(written.back(), second);
  }
  std::ofstream(folder / "notes.txt") << "not a picture";
  Engine engine;
  // Twelve pictures are more than the sheet keeps, yet all are listed: Saved only reads, and the
  // old ones are removed after a share.
  EXPECT_EQ(LocalShareSheet(engine, dir.path.string()).Saved(), written);
}

// Removes the waits for initialising, loading and showing, so events come as soon as the worker is
// free. The other settings stay at their defaults, with every load filling.
SimulatedAdNetworkSettings Instant() {
  SimulatedAdNetworkSettings s;
  s.initialize.latency = 0;
  for (SimulatedFormatSettings* f : {&s.interstitial, &s.rewarded, &s.banner}) {
    f->latency = 0;
    f->showSeconds = 0;
  }
  return s;
}

TEST(SimulatedAdNetwork, InitialisesAndLoadsOnItsOwnThread) {
  SimulatedAdNetwork network(Instant());
  Events events;
  std::mutex m;
  std::condition_variable cv;
  std::thread::id initThread;
  bool initialized = false;
  network.SetInitializedListener([&] {
    std::lock_guard lock(m);
    initThread = std::this_thread::get_id();
    initialized = true;
    cv.notify_all();
  });
  network.SetAdListener(events.Listener());
  network.Initialize("key");
  {
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return initialized; }));
  }
  // Listeners run on the worker's thread, so code that sets one must not assume it is called on
  // its own thread.
  EXPECT_NE(initThread, std::this_thread::get_id());
  EXPECT_TRUE(network.IsInitialized());

  network.LoadAd(AdFormat::Interstitial, "is");
  ASSERT_TRUE(events.WaitFor(1));
  EXPECT_EQ(events.Seen()[0], "INTER Loaded");
  EXPECT_NE(events.threads[0], std::this_thread::get_id());
  // Holds as soon as Loaded is seen, because the network marks the unit ready before it sends the
  // event.
  EXPECT_TRUE(network.IsAdReady(AdFormat::Interstitial, "is"));
}

// No presenter is set, so the network ends each show by itself and counts it as watched. Revenue
// comes with Displayed, which is why it is also expected where the display fails later or no end
// event follows.
TEST(SimulatedAdNetwork, PlaysEachConfiguredFailure) {
  struct Case {
    const char* name;
    std::function<void(SimulatedAdNetworkSettings&)> configure;
    AdFormat format;
    std::vector<std::string> expected;  // after one load and one show
  };
  const Case cases[] = {
      {"a watched interstitial",
       [](SimulatedAdNetworkSettings&) {},
       AdFormat::Interstitial,
       {"INTER Loaded", "INTER Displayed", "INTER Revenue", "INTER Hidden"}},
      {"reward, then hidden",
       [](SimulatedAdNetworkSettings&) {},
       AdFormat::Rewarded,
       {"REWARDED Loaded", "REWARDED Displayed", "REWARDED Revenue", "REWARDED Reward", "REWARDED Hidden"}},
      {"hidden without reward",
       [](SimulatedAdNetworkSettings& s) { s.rewarded.hiddenWithoutReward = true; },
       AdFormat::Rewarded,
       {"REWARDED Loaded", "REWARDED Displayed", "REWARDED Revenue", "REWARDED Hidden"}},
      {"display failure after start",
       [](SimulatedAdNetworkSettings& s) { s.interstitial.displayFails = true; },
       AdFormat::Interstitial,
       {"INTER Loaded", "INTER Displayed", "INTER Revenue", "INTER DisplayFailed"}},
      {"no end event",
       [](SimulatedAdNetworkSettings& s) { s.interstitial.noEndEvent = true; },
       AdFormat::Interstitial,
       {"INTER Loaded", "INTER Displayed", "INTER Revenue"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedAdNetworkSettings settings = Instant();
    c.configure(settings);
    SimulatedAdNetwork network(settings);
    Events events;
    network.SetAdListener(events.Listener());
    network.LoadAd(c.format, "unit");
    // The show has to wait for the load: an earlier ShowAd would find nothing ready and give
    // DisplayFailed.
    ASSERT_TRUE(events.WaitFor(1));
    network.ShowAd(c.format, "unit");
    ASSERT_TRUE(events.WaitFor(c.expected.size()));
    // Longer than the 0.1 s after which a display failure is sent, so a late or doubled event
    // would be in the list compared next.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // nothing more comes
    EXPECT_EQ(events.Seen(), c.expected);
    EXPECT_FALSE(network.IsAdReady(c.format, "unit")) << "a shown ad is used up";
  }
}

// The three calls use the same unit, whose loads are counted together: 1 and 2 are within
// failFirstLoads and fail, 3 fills. A filled banner sends two events, hence the wait for 2 + 2 =
// 4.
TEST(SimulatedAdNetwork, FailsTheFirstLoadsThenFills) {
  SimulatedAdNetworkSettings settings = Instant();
  settings.banner.failFirstLoads = 2;
  SimulatedAdNetwork network(settings);
  Events events;
  network.SetAdListener(events.Listener());
  for (int i = 0; i < 3; ++i) network.CreateBanner("bn", BannerPosition::BottomCenter);
  ASSERT_TRUE(events.WaitFor(4));
  EXPECT_EQ(events.Seen(),
            (std::vector<std::string>{"BANNER LoadFailed", "BANNER LoadFailed", "BANNER Loaded", "BANNER Revenue"}));
}

// A bad value costs only its own field: fill is read as 0.25 although the latency beside it is
// text and keeps its default. The unknown key is reported as well, so a misspelt setting does not
// go unnoticed.
TEST(SimulatedAdNetwork, SettingsFileProblemsAreLoggedAndLeaveDefaults) {
  TempDir dir;
  std::ofstream(dir.File("net.json")) << R"({"interstitial": {"fill": 0.25, "latency": "slow"}, "typo": 1})";
  Log::ClearLines();
  const auto s = SimulatedAdNetworkSettings::FromFile(dir.File("net.json"));
  EXPECT_FLOAT_EQ(s.interstitial.fill, 0.25f);
  EXPECT_FLOAT_EQ(s.interstitial.latency, SimulatedFormatSettings{}.latency);
  EXPECT_TRUE(Log::Contains("/interstitial/latency"));
  EXPECT_TRUE(Log::Contains("typo"));
  Log::ClearLines();
  const auto missing = SimulatedAdNetworkSettings::FromFile(dir.File("none.json"));
  EXPECT_FLOAT_EQ(missing.rewarded.fill, 1.0f);
  EXPECT_TRUE(Log::Contains("cannot read"));
}

}  // namespace
}  // namespace engine
