// The service against a real HTTP server on 127.0.0.1, started by the test.
#include "engine/services/remote_settings_service.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/log/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The served documents never hold 7 for this key, and the reads below pass -1 as the default, so a
// read of 7 shows that the kept document answered.
constexpr const char* kKept = R"({"remoteId": "kept", "supplyBoxShowRandomMin": 7})";

// Reads in binary, so the result can be compared byte for byte with the document's text. A file
// that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is closed at the end of the statement, so the text is in the file before a
// service created next reads it.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A data folder holding the document the previous launch kept.
struct DataDir {
  fs::path path;
  // The process id keeps parallel test processes apart and the counter keeps folders within one
  // process apart. A folder left by an earlier process with the same id is cleared first. Declare
  // a DataDir before the Launch that uses it, so the service is gone before its folder is.
  DataDir() {
    path = fs::temp_directory_path() / ("quorl_remote_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(path);
    fs::create_directories(path);
    WriteFile(saved(), kKept);
  }
  ~DataDir() { fs::remove_all(path); }
  fs::path saved() const { return path / RemoteSettingsService::kSavedFile; }
  static inline int counter = 0;
};

class Server {
 public:
  Server() {
    server_.Get("/good", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(R"({"remoteId": "B", "switchSupplyBox": true, "supplyBoxShowRandomMin": 3, "bulletSpeed": 1.5})",
                    "application/json");
    });
    // Holds the reply until Release() or for 10 seconds, longer than any read timeout used here.
    // The predicate covers spurious wakeups and also a Release() that came before the request.
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
      std::unique_lock lock(mutex_);
      released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
      r.set_content(R"({"remoteId": "late"})", "application/json");
    });
    server_.Get("/malformed", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(R"({"remoteId": "B", )", "application/json");
    });
    server_.Get("/array",
                [](const httplib::Request&, httplib::Response& r) { r.set_content("[1, 2, 3]", "application/json"); });
    server_.Get("/typed", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(R"({"remoteId": "T", "supplyBoxShowRandomMin": "3"})", "application/json");
    });
    server_.Get("/empty",
                [](const httplib::Request&, httplib::Response& r) { r.set_content("{}", "application/json"); });
    // The body is a valid object, so only the status can make this fetch fail.
    server_.Get("/error", [](const httplib::Request&, httplib::Response& r) {
      r.status = 500;
      r.set_content(R"({"remoteId": "error page"})", "application/json");
    });
    // Well-formed JSON of just over 4096 bytes, so only the 1024-byte cap set by Launch can reject
    // it.
    server_.Get("/huge", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("{\"pad\": \"" + std::string(4096, 'x') + "\"}", "application/json");
    });
    // The number in the reply counts the requests: the first gets "v1" and 10, the second "v2" and
    // 20. The doubled braces are fmt's escape for literal ones.
    server_.Get("/changing", [this](const httplib::Request&, httplib::Response& r) {
      const int n = ++changing_;
      r.set_content(fmt::format(R"({{"remoteId": "v{}", "supplyBoxShowRandomMin": {}}})", n, n * 10),
                    "application/json");
    });
    // Binding before the thread starts makes port_ known to Url() without synchronization. The
    // constructor then waits until the server runs, so no test sends a request too early.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Releases first: a /slow handler still waiting would otherwise hold up the end of the listening
  // thread, and with it the join, for up to 10 seconds.
  ~Server() {
    Release();
    server_.stop();
    thread_.join();
  }
  void Release() {
    {
      // The flag changes under the mutex, so a handler that has just tested it and is about to
      // sleep cannot miss the notification.
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
  }
  std::string Url(const std::string& path) const { return fmt::format("http://127.0.0.1:{}{}", port_, path); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  // Atomic because handlers run on the server's own threads.
  std::atomic<int> changing_{0};
};

// A port nobody listens on: one the system gave out and that is closed again.
int ClosedPort() {
  httplib::Server probe;
  return probe.bind_to_any_port("127.0.0.1");
}

// One run of the game with its own engine. Members are destroyed in reverse order, so the
// subscription ends while the engine, and the service it owns, still exist.
struct Launch {
  Engine engine;
  // Not owned: the engine holds the service.
  RemoteSettingsService* remote = nullptr;
  int notifications = 0;
  Subscription subscription;

  Launch(const std::string& source, const fs::path& dataDir, double readTimeout = 2.0) {
    RemoteSettingsOptions options;
    options.source = source;
    options.dataDir = dataDir.string();
    options.connectTimeout = 1.0;
    options.readTimeout = readTimeout;
    // Small enough for /huge to exceed, large enough for the other replies.
    options.maxBytes = 1024;
    remote = static_cast<RemoteSettingsService*>(
        engine.Add<RemoteSettings>(std::make_unique<RemoteSettingsService>(engine, options)));
    subscription = remote->updatedAsObservable().Subscribe([this] { ++notifications; });
  }
  // Ticks (in real time) until the fetch in flight has ended.
  void FetchAndWait() {
    // The ticks are needed because the worker's result is applied on the main thread during a
    // frame. The loop is bounded at 1000 rounds of at least 5 ms, so a stuck fetch ends in a
    // failed expectation and not in a hang.
    remote->Fetch();
    for (int i = 0; i < 1000 && remote->fetchState() == RemoteSettings::FetchState::Fetching; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      engine.Tick(1 / 60.f);
    }
  }
};

TEST(RemoteSettingsServiceTest, FetchOutcomes) {
  Server server;
  struct Case {
    const char* name;
    std::string source;
    int fetches;
    bool ok;
    const char* remoteId;  // latest().FindString("remoteId")
    int min;               // GetInt("supplyBoxShowRandomMin", -1)
    const char* log;
  };
  // Two rows are accepted and still read -1. In the typed one the document counts as good, but the
  // string "3" is not converted to an int. In the empty one the key is gone: an accepted document
  // replaces the kept one as a whole, so 7 does not show through.
  const Case cases[] = {
      {"a good document", server.Url("/good"), 1, true, "B", 3, "fetched 4 values from"},
      {"a reply slower than the timeout", server.Url("/slow"), 1, false, "kept", 7, "no reply"},
      {"malformed JSON", server.Url("/malformed"), 1, false, "kept", 7, "failed"},
      {"not an object", server.Url("/array"), 1, false, "kept", 7, "expected an object of remote values, found"},
      {"a wrongly typed value", server.Url("/typed"), 1, true, "T", -1,
       "\"supplyBoxShowRandomMin\" is a string, not an int"},
      {"missing keys", server.Url("/empty"), 1, true, nullptr, -1, "fetched 0 values"},
      {"status 500", server.Url("/error"), 1, false, "kept", 7, "status 500"},
      {"a reply past the size cap", server.Url("/huge"), 1, false, "kept", 7, "larger than the 1024 bytes"},
      {"a second fetch with changed values", server.Url("/changing"), 2, true, "v2", 20, "fetched 2 values"},
      {"no server", fmt::format("http://127.0.0.1:{}/good", ClosedPort()), 1, false, "kept", 7, "no reply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataDir dir;
    // Otherwise a line logged by an earlier case could satisfy this one's log check.
    Log::ClearLines();
    Launch launch(c.source, dir.path, 0.4);
    for (int i = 0; i < c.fetches; ++i) launch.FetchAndWait();
    RemoteSettings& remote = *launch.remote;

    // One notification for each applied document, so /changing gives 2, and none for a failure.
    EXPECT_EQ(launch.notifications, c.ok ? c.fetches : 0);
    EXPECT_EQ(remote.IsFetched(), c.ok);
    EXPECT_EQ(remote.fetchState(), c.ok ? RemoteSettings::FetchState::Done : RemoteSettings::FetchState::Failed);
    // A null remoteId in the table stands for a missing key and must become nullopt, since a
    // std::string cannot be built from a null pointer.
    EXPECT_EQ(remote.latest().FindString("remoteId"),
              c.remoteId ? std::optional<std::string>(c.remoteId) : std::nullopt);
    EXPECT_EQ(remote.GetInt("supplyBoxShowRandomMin", -1), c.min);
    EXPECT_EQ(remote.lastLaunch().FindInt("supplyBoxShowRandomMin"), 7) << "the previous launch's document stays";
    EXPECT_TRUE(Log::Contains(c.log)) << c.log;
    if (!c.ok) {
      EXPECT_TRUE(Log::Contains(c.source)) << "the failure names its source";
    }
    // An accepted document is saved with exactly the text it arrived with; a failure leaves the
    // file as DataDir wrote it.
    EXPECT_EQ(ReadFile(dir.saved()), c.ok ? remote.latest().text() : std::string(kKept));
    EXPECT_FALSE(fs::exists(dir.saved().string() + ".tmp"));
  }
}

TEST(RemoteSettingsServiceTest, TheKeptDocumentIsTheNextLaunchsLastValues) {
  Server server;
  DataDir dir;
  {
    // The inner scope ends the first launch before the second one is constructed and loads the
    // saved file.
    Launch first(server.Url("/good"), dir.path);
    first.FetchAndWait();
  }
  // Fetch() is never called on this launch, so the values below can come only from disk.
  Launch second(server.Url("/slow"), dir.path, 0.2);
  EXPECT_EQ(second.remote->lastLaunch().FindString("remoteId"), "B");
  EXPECT_EQ(second.remote->GetBool("switchSupplyBox"), true) << "before a fetch, reads answer the kept document";
  EXPECT_FLOAT_EQ(second.remote->GetFloat("bulletSpeed"), 1.5f);
  EXPECT_FALSE(second.remote->IsFetched());
}

TEST(RemoteSettingsServiceTest, FilesAreReadAsTheyAre) {
  DataDir dir;
  const fs::path source = dir.path / "tuning.json";
  WriteFile(source, R"({"remoteId": "file", "switchSupplyBox": false})");
  Launch launch(source.string(), dir.path);
  launch.remote->Fetch();
  // No tick has run since Fetch(), so the wait itself must have applied the result.
  EXPECT_TRUE(launch.remote->WaitForFetch(2.0)) << "the main thread may wait and apply at once";
  EXPECT_EQ(launch.notifications, 1);
  EXPECT_EQ(launch.remote->GetString("remoteId"), "file");
  launch.engine.Tick(1 / 60.f);
  EXPECT_EQ(launch.notifications, 1) << "the posted result finds nothing left to apply";

  Log::ClearLines();
  Launch missing((dir.path / "absent.json").string(), dir.path);
  missing.FetchAndWait();
  EXPECT_EQ(missing.remote->fetchState(), RemoteSettings::FetchState::Failed);
  EXPECT_TRUE(Log::Contains("absent.json failed: cannot read the file"));
}

TEST(RemoteSettingsServiceTest, AnUnreadableKeptDocumentIsMovedAside) {
  DataDir dir;
  // Replaces DataDir's good document with a truncated one; this has to happen before the launch,
  // whose constructor loads it.
  WriteFile(dir.saved(), "{\"remoteId\": ");
  Log::ClearLines();
  Launch launch("", dir.path);
  EXPECT_EQ(launch.remote->lastLaunch().size(), 0u);
  EXPECT_TRUE(Log::Contains("is unreadable"));
  EXPECT_FALSE(fs::exists(dir.saved()));
  int aside = 0;
  // Only the start of the name is compared, because the rest is the time of the move.
  for (const auto& entry : fs::directory_iterator(dir.path))
    if (entry.path().filename().string().rfind("remote_settings.json.corrupt-", 0) == 0) ++aside;
  EXPECT_EQ(aside, 1);
  launch.FetchAndWait();
  EXPECT_EQ(launch.remote->fetchState(), RemoteSettings::FetchState::None) << "no source, no fetch";
}

TEST(RemoteSettingsServiceTest, ShuttingDownMidFetchCutsTheRequestAndPostsNothing) {
  Server server;
  DataDir dir;
  const auto start = std::chrono::steady_clock::now();
  {
    // The server holds the reply for 10 seconds and the timeout is 5, so leaving this scope in
    // under 5 seconds shows that the request was cut. The server is released only after the launch
    // is gone, so a reply cannot have ended the wait.
    Launch launch(server.Url("/slow"), dir.path, 5.0);
    launch.remote->Fetch();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the request is in flight
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 5.0) << "returns before the read timeout";
  EXPECT_EQ(ReadFile(dir.saved()), kKept);
}

}  // namespace
}  // namespace engine
