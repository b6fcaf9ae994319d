// The preference store, driven through the real frame loop on real files.
#include "engine/prefs/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/testing/alloc_counter.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Plays the preference store through real engine ticks on throwaway folders and checks the result
// from outside, over a second read-only SQLite connection. Most round trips follow one path: an
// engine writes, its scope ends and commits the rest, and a second engine on the same folder must
// read the values back. Tests that need a killed process, a file size limit or another user fork a
// child, which reports to the parent over a pipe. Log checks count lines in a shared buffer, so it
// has to be cleared before the step whose lines are counted.
constexpr float kDt = 1.0f / 60;

// Owns one scratch folder for a test. Tests declare it before the engine, so reverse destruction
// closes the database before the folder is deleted.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "prefs_test_XXXXXX").string();
    // mkdtemp replaces the X characters inside the string itself, which is why the pattern is a
    // mutable buffer. On failure path_ stays empty and the destructor then removes nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload reports a failed removal by value; the throwing one could end the
    // program from inside a destructor.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (fs::path(path_) / name).string(); }

 private:
  std::string path_;
};

// An empty dataDir asks for a memory-only store, which the allocation test uses on purpose.
EngineConfig Config(const std::string& dataDir) {
  EngineConfig c;
  c.dataDir = dataDir;
  return c;
}

// Binary mode keeps every byte as stored, so results can be compared with the original. A file
// that cannot be opened gives an empty string and no error.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes have been handed to the system before the function returns.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Directory order is unspecified, so callers rely on the number of names and index the result only
// after checking that there is exactly one.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    // rfind with start position 0 can match only at the beginning, which makes this a starts-with
    // test.
    if (name.rfind(prefix, 0) == 0) out.push_back(name);
  }
  return out;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one. It covers everything
// logged since the last Log::ClearLines().
int CountLogLines(const std::string& fragment) {
  int n = 0;
  for (const auto& line : Log::Lines())
    if (line.find(fragment) != std::string::npos) ++n;
  return n;
}

// A second connection to the file, as another process would see it.
class Reader {
 public:
  // Read-only mode never creates the file. The open result is not kept; a failed open shows up
  // later as a query without an answer.
  explicit Reader(const std::string& path) { sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr); }
  ~Reader() { sqlite3_close_v2(db_); }

  // The -1 sets a failed query apart from an empty table, so an expected count of 0 also proves
  // that the table exists.
  int Count() { return std::stoi(Query("SELECT COUNT(*) FROM prefs").value_or("-1")); }
  // The stored value as text (blobs as their bytes).
  std::optional<std::string> Value(const std::string& key) {
    return Query("SELECT value FROM prefs WHERE key = ?1", &key);
  }
  std::string IntegrityCheck() { return Query("PRAGMA integrity_check").value_or("no answer"); }

 private:
  // Returns the first column of the first row. No value means either that no row matched or that
  // the statement could not be prepared; a NULL column comes back as an empty string.
  std::optional<std::string> Query(const char* sql, const std::string* arg = nullptr) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) return std::nullopt;
    if (arg) sqlite3_bind_text(s, 1, arg->data(), static_cast<int>(arg->size()), SQLITE_TRANSIENT);
    std::optional<std::string> out;
    if (sqlite3_step(s) == SQLITE_ROW) {
      // SQLite hands out an integer read as a blob in its text form, so a stored 2 arrives as "2".
      // A zero-length value gives a null pointer, hence the empty literal. Taking the length from
      // column_bytes keeps embedded zero bytes.
      const void* data = sqlite3_column_blob(s, 0);
      out = std::string(static_cast<const char*>(data ? data : ""), static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    }
    // Finalizing also ends the read transaction. A statement left open would pin an old snapshot,
    // and later queries on this connection would miss newer commits.
    sqlite3_finalize(s);
    return out;
  }
  sqlite3* db_ = nullptr;
};

// Runs game code inside the frame.
class Script : public Component {
 public:
  // Hooks may be swapped between ticks or left empty. Each is tested before the call because
  // calling an empty std::function throws.
  std::function<void()> frame, lateFrame, appPause, appQuit;
  void onFrame() override {
    if (frame) frame();
  }
  void onLateFrame() override {
    if (lateFrame) lateFrame();
  }
  void onAppPause(bool paused) override {
    // A resume, with paused false, does not reach the hook.
    if (paused && appPause) appPause();
  }
  void onAppQuit() override {
    if (appQuit) appQuit();
  }
};

Script* AddScript(Engine& e) { return e.CreateScene("test")->CreateObject("Script")->AddComponent<Script>(); }

// ---- round trips ----

using Value = std::variant<int, float, std::string, bool>;

struct RoundTrip {
  std::string key;
  Value value;
};

// The case numbers are the positions of the types in Value. Reordering the variant means changing
// this switch, Get and Same together.
void Set(PrefsStore& s, const std::string& key, const Value& v) {
  switch (v.index()) {
    case 0:
      return s.SetInt(key, std::get<0>(v));
    case 1:
      return s.SetFloat(key, std::get<1>(v));
    case 2:
      return s.SetString(key, std::get<2>(v));
    default:
      return s.SetBool(key, std::get<3>(v));
  }
}

// Reads the key as the type of `like`, with a default that differs from it.
Value Get(const PrefsStore& s, const std::string& key, const Value& like) {
  switch (like.index()) {
    case 0:
      // XOR with a nonzero constant changes at least one bit, so the default differs from the
      // expected value for every int. For 0 it is 23130, and a lost key cannot pass as a stored 0.
      return s.GetInt(key, std::get<0>(like) ^ 0x5a5a);
    case 1:
      // The default is 12345 unless that is the expected value itself, when it becomes 0. NaN
      // compares unequal to 12345 and so gets 12345 as its default.
      return s.GetFloat(key, std::get<1>(like) == 12345.0f ? 0.0f : 12345.0f);
    case 2:
      return s.GetString(key, std::get<2>(like) + "~default");
    default:
      return s.GetBool(key, !std::get<3>(like));
  }
}

// Floats compare by their bits, so -0 and NaN count.
bool Same(const Value& a, const Value& b) {
  // Comparing the alternatives first also protects the std::get calls below, which throw when the
  // variant holds another type.
  if (a.index() != b.index()) return false;
  if (a.index() != 1) return a == b;
  float x = std::get<1>(a), y = std::get<1>(b);
  return std::memcmp(&x, &y, sizeof x) == 0;
}

// Builds the same list on each call, so the writing and the reading loops can walk it
// independently.
std::vector<RoundTrip> RoundTrips() {
  std::string longText;
  for (int i = 0; i < 20000; ++i) longText += static_cast<char>('A' + i % 26);
  // Text entries are wrapped in std::string so that the variant picks its string alternative. The
  // entry with an embedded zero byte passes its length, 6 + 1 + 5 = 12, because a plain literal
  // would end at the zero.
  return {
      {"int.zero", 0},
      {"int.negative", -1},
      {"int.min", INT_MIN},
      {"int.max", INT_MAX},
      {"float.zero", 0.0f},
      {"float.negativeZero", -0.0f},
      {"float.fraction", 0.1f},
      {"float.denormal", 1e-45f},
      {"float.max", FLT_MAX},
      {"float.lowest", -FLT_MAX},
      {"float.infinity", INFINITY},
      {"float.minusInfinity", -INFINITY},
      {"float.nan", NAN},
      {"bool.true", true},
      {"bool.false", false},
      {"string.empty", std::string()},
      {"string.base64", std::string("SGVsbG8+/w==a+b/c=d")},
      {"string.unicode", std::string("한국어 Ελληνικά Кириллица 日本語 🎯")},
      {"string.nul", std::string("before\0after", 12)},
      {"string.notUtf8", std::string("\xff\xfe\xc3(")},
      {"string.sql", std::string("'); DROP TABLE prefs; --")},
      {"string.controls", std::string("line\nbreak\ttab\r\"quote\"\\")},
      {"string.long", longText},
      {"ключ + / = 🔑", std::string("a key with spaces and signs")},
  };
}

TEST(PrefsStoreTest, EveryTypeAndTrickyStringsRoundTripThroughTheFile) {
  TempDir dir;
  const std::string dataDir = dir / "nested/data";  // created on demand
  {
    Engine e(Config(dataDir));
    PrefsStore& s = InstallPrefs(e);
    ASSERT_TRUE(s.persistent());
    for (const auto& c : RoundTrips()) Set(s, c.key, c.value);
    // This pass runs before the tick, so it shows that values can be read at once, without waiting
    // for a commit.
    for (const auto& c : RoundTrips()) EXPECT_TRUE(Same(Get(s, c.key, c.value), c.value)) << c.key << " in memory";
    e.Tick(kDt);
  }
  // The first engine is gone here, so this reads what is really in the file, without the store's
  // own decoding in between.
  Reader raw(dataDir + "/prefs.sqlite3");
  EXPECT_EQ(raw.Value("string.nul"), std::string("before\0after", 12));
  EXPECT_EQ(raw.Value("string.base64"), "SGVsbG8+/w==a+b/c=d");

  Engine e(Config(dataDir));
  PrefsStore& s = InstallPrefs(e);
  for (const auto& c : RoundTrips()) {
    EXPECT_TRUE(s.HasKey(c.key)) << c.key;
    EXPECT_TRUE(Same(Get(s, c.key, c.value), c.value)) << c.key << " after reopening";
  }
}

TEST(PrefsStoreTest, ReadingAnotherTypeGivesTheDefaultAndSettingAnotherTypeReplaces) {
  TempDir dir;
  {
    Engine e(Config(dir.path()));
    PrefsStore& s = InstallPrefs(e);
    s.SetFloat("mixed", 1.5f);
    EXPECT_EQ(s.GetInt("mixed", 7), 7);
    EXPECT_EQ(s.GetString("mixed", "d"), "d");
    EXPECT_TRUE(s.GetBool("mixed", true));
    EXPECT_TRUE(s.HasKey("mixed"));
    // The text "1" would pass as a number if values were converted. After reopening, the float and
    // int reads must still give their defaults, so the stored type has to survive along with the
    // value.
    s.SetString("mixed", "1");
    e.Tick(kDt);
  }
  Engine e(Config(dir.path()));
  PrefsStore& s = InstallPrefs(e);
  EXPECT_EQ(s.GetString("mixed"), "1");
  EXPECT_EQ(s.GetFloat("mixed", -2.0f), -2.0f);
  EXPECT_EQ(s.GetInt("mixed", 9), 9);
}

TEST(PrefsStoreTest, HasKeyDeleteKeyAndDeleteAllAreCommittedAtTheEndOfTheFrame) {
  TempDir dir;
  Engine e(Config(dir.path()));
  PrefsStore& s = InstallPrefs(e);
  // Opened after InstallPrefs, since a read-only connection needs the file to exist already.
  Reader disk(s.path());

  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_EQ(s.GetInt("a", 5), 5);
  s.SetInt("a", 1);
  s.SetBool("b", false);
  // false and the empty string are real values: both keys must exist and both take a row, giving
  // the count of 3 after the tick.
  s.SetString("c", "");
  EXPECT_TRUE(s.HasKey("a") && s.HasKey("b") && s.HasKey("c"));
  EXPECT_EQ(disk.Count(), 0);
  e.Tick(kDt);
  EXPECT_EQ(disk.Count(), 3);

  s.DeleteKey("a");
  // Deleting an unknown key must neither fail nor disturb the count: 3 rows become 2, for "a"
  // alone.
  s.DeleteKey("never-set");
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_EQ(s.GetInt("a", 5), 5);
  EXPECT_EQ(disk.Count(), 3);
  e.Tick(kDt);
  EXPECT_EQ(disk.Count(), 2);
  EXPECT_EQ(disk.Value("a"), std::nullopt);

  // Order inside the queue matters. The file holds b and c; the commit must clear them first and
  // then insert "after", leaving 1 row. Run the other way round it would leave none.
  s.DeleteAll();
  s.SetInt("after", 2);  // a write after DeleteAll in the same frame survives it
  EXPECT_FALSE(s.HasKey("b") || s.HasKey("c"));
  EXPECT_EQ(disk.Count(), 2);
  e.Tick(kDt);
  EXPECT_EQ(disk.Count(), 1);
  EXPECT_EQ(disk.Value("after"), "2");
}

TEST(PrefsStoreTest, OneTransactionPerFrameThatChangedSomething) {
  TempDir dir;
  Engine e(Config(dir.path()));
  PrefsStore& s = InstallPrefs(e);
  Reader disk(s.path());
  Script* game = AddScript(e);

  int frame = 0;
  int seenAtLateFrame = -1;
  // Frame 1 makes 20 changes, frame 3 writes a value already present, and frame 4 mixes an
  // overwrite, a change of type and a deletion. Frames 2 and 5 change nothing.
  game->frame = [&] {
    ++frame;
    if (frame == 1)
      for (int i = 0; i < 20; ++i) Prefs::SetInt(fmt::format("key{}", i), i);
    if (frame == 3) Prefs::SetInt("key0", 0);  // the value it already has: no change
    if (frame == 4) {
      Prefs::SetInt("key0", 100);
      Prefs::SetFloat("key1", 0.5f);
      Prefs::DeleteKey("key2");
    }
  };
  // Later in the same frame, nothing of this frame is on disk yet.
  game->lateFrame = [&] { seenAtLateFrame = disk.Count(); };

  // Commits made before the loop are subtracted, so the expected numbers do not depend on what
  // setup did.
  const uint64_t start = s.commitCount();
  std::vector<uint64_t> commitsAfter;
  std::vector<int> rowsAfter;
  std::vector<int> rowsAtLateFrame;
  for (int i = 0; i < 5; ++i) {
    e.Tick(kDt);
    commitsAfter.push_back(s.commitCount() - start);
    rowsAfter.push_back(disk.Count());
    rowsAtLateFrame.push_back(seenAtLateFrame);
  }
  // Running totals per frame: 20 sets cost one commit, frames 2 and 3 add none, the three changes
  // of frame 4 share the second, and frame 5 adds none.
  EXPECT_EQ(commitsAfter, (std::vector<uint64_t>{1, 1, 1, 2, 2}));
  // The late-frame count trails the commit by one frame. Frame 4 deletes key2 but still sees 20
  // rows on disk; the 19 appears in frame 5.
  EXPECT_EQ(rowsAtLateFrame, (std::vector<int>{0, 20, 20, 20, 19}));
  EXPECT_EQ(rowsAfter, (std::vector<int>{20, 20, 20, 19, 19}));
  EXPECT_EQ(disk.Value("key0"), "100");
  EXPECT_FALSE(s.hasUnsavedChanges());
}

// A timer's stamp, a score, a flag: the same keys changed frame after frame,
// strings longer than a short-string buffer and of changing lengths among
// them. The queue reuses the entries of earlier commits; one reused for a
// change of type or a deletion must carry that change, not its old one.
TEST(PrefsStoreTest, KeysChangedEveryFrameAllocateNothingOnceWarm) {
  if (!testing::kCountsAllocations) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  const std::vector<std::string> stamps = {"-8585000000000000000 stamp", "-8585000000000000001",
                                           "-85850000000000000 a"};
  const std::string stampKey = "Orvo.Scheduler.Timer.dailyRewardTimer";
  // Both kinds of store are held to the same rule, since a memory-only store also queues and
  // commits.
  for (bool onFile : {false, true}) {
    SCOPED_TRACE(onFile ? "file" : "memory");
    TempDir dir;
    Engine e(Config(onFile ? dir.path() : ""));
    PrefsStore& s = InstallPrefs(e);
    int frame = 0;
    Script* game = AddScript(e);
    game->frame = [&] {
      ++frame;
      s.SetString(stampKey, stamps[static_cast<size_t>(frame) % stamps.size()]);
      s.SetInt("bestScoreOfTheDay", frame);
      s.SetFloat("sensitivity", static_cast<float>(frame) * 0.25f);
      s.SetBool("soundOn", frame % 2 == 0);
    };
    // With three stamps in rotation, 12 ticks show each of them four times, so buffers have
    // reached their largest size before counting starts.
    for (int i = 0; i < 12; ++i) e.Tick(kDt);
    // The difference spans whole ticks, so setting the values, queueing them and committing them
    // are all included.
    const long before = testing::Allocations();
    for (int i = 0; i < 600; ++i) e.Tick(kDt);
    EXPECT_EQ(testing::Allocations() - before, 0);
    EXPECT_EQ(s.GetString(stampKey), stamps[static_cast<size_t>(frame) % stamps.size()]);

    // Each write hits a key used in a different way until now: an int becomes text, a float is
    // deleted and a long string shrinks. The new hook no longer advances frame, which stays at 12
    // + 600 = 612.
    game->frame = [&] {
      s.SetString("bestScoreOfTheDay", "a text now");
      s.DeleteKey("sensitivity");
      s.SetString(stampKey, "short");
    };
    e.Tick(kDt);
    EXPECT_EQ(s.GetString("bestScoreOfTheDay"), "a text now");
    EXPECT_FALSE(s.HasKey("sensitivity"));
    if (onFile) {
      Reader disk(s.path());
      EXPECT_EQ(disk.Value("bestScoreOfTheDay"), "a text now");
      EXPECT_EQ(disk.Value("sensitivity"), std::nullopt);
      EXPECT_EQ(disk.Value(stampKey), "short");
      // Not touched by the last hook, so the row must still hold the value of frame 612, an even
      // number: "1".
      EXPECT_EQ(disk.Value("soundOn"), frame % 2 == 0 ? "1" : "0");
    }
  }
}

TEST(PrefsStoreTest, AppPauseAndQuitCommitAtOnceAndDestructionCommitsTheRest) {
  TempDir dir;
  {
    Engine e(Config(dir.path()));
    PrefsStore& s = InstallPrefs(e);
    Reader disk(s.path());
    Script* game = AddScript(e);
    game->appPause = [] { Prefs::SetInt("savedOnPause", 1); };
    game->appQuit = [] { Prefs::SetInt("savedOnQuit", 2); };
    // Platform events run before onFrame, so a commit at pause or quit is
    // already visible there, long before the end of the frame.
    std::vector<std::optional<std::string>> seen;
    // Overwritten in every frame, so after a tick it holds what was on disk when that tick's
    // onFrame ran.
    game->frame = [&] { seen = {disk.Value("savedOnPause"), disk.Value("savedOnQuit")}; };

    PlatformEvent pause;
    pause.kind = PlatformEvent::Kind::AppPause;
    pause.flag = true;
    e.PushEvent(pause);
    e.Tick(kDt);
    // Only the pause has happened, so the quit key must still be missing; the next tick, with the
    // quit event, makes both visible.
    EXPECT_EQ(seen, (std::vector<std::optional<std::string>>{"1", std::nullopt}));

    PlatformEvent quit;
    quit.kind = PlatformEvent::Kind::Quit;
    e.PushEvent(quit);
    e.Tick(kDt);
    EXPECT_EQ(seen, (std::vector<std::optional<std::string>>{"1", "2"}));

    // No tick follows. Only the destruction of the engine at the closing brace can bring this
    // value to the file.
    s.SetString("lastWords", "never ticked");
  }
  EXPECT_EQ(Reader(dir / "prefs.sqlite3").Value("lastWords"), "never ticked");
}

// ---- crash safety ----

struct Beat {
  int32_t kind;  // 0: about to set this value, 1: frame with it done
  int32_t value;
};

// The child: counts up one per frame until it is killed.
[[noreturn]] void CountForever(const std::string& dataDir, int out) {
  Engine e(Config(dataDir));
  PrefsStore& s = InstallPrefs(e);
  // _exit leaves without running the exit handlers copied from the test program. The codes 3 and 4
  // end up in the status the parent prints when the child stops early.
  if (!s.persistent()) _exit(3);
  // Goes on from the stored counter, so the first value sent tells the parent what this process
  // found in the file.
  for (int32_t i = s.GetInt("counter", 0) + 1;; ++i) {
    // Announced before the store sees the value, so the counter on disk can never be ahead of the
    // last announcement. The second beat follows the tick, so it vouches for a finished commit.
    // Swapping either order would break the parent's bounds.
    Beat set{0, i};
    if (write(out, &set, sizeof set) != sizeof set) _exit(4);
    s.SetInt("counter", i);
    s.SetString("counterText", std::to_string(i));
    e.Tick(kDt);
    Beat done{1, i};
    if (write(out, &done, sizeof done) != sizeof done) _exit(4);
  }
}

TEST(PrefsStoreTest, AKilledProcessLosesAtMostItsLastFrameAndTheFileOpensCleanly) {
  TempDir dir;
  int stored = 0;
  // All rounds share one folder, so each child also starts on a file left behind by a killed one.
  for (int framesBeforeKill : {5, 60, 300}) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The engine of the previous round has been destroyed by now, so no open SQLite connection is
    // carried across the fork.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      CountForever(dir.path(), fds[1]);
    }
    // The parent must drop its copy of the write end, or read would keep waiting after the child's
    // death instead of returning end of file.
    close(fds[1]);
    int firstSet = -1, lastSet = -1, lastDone = -1;
    bool killed = false;
    Beat b{};
    // The loop goes on after the kill until the pipe is drained, so lastSet and lastDone hold the
    // last beats the child managed to send.
    while (read(fds[0], &b, sizeof b) == sizeof b) {
      (b.kind == 0 ? lastSet : lastDone) = b.value;
      if (firstSet < 0) firstSet = b.value;
      // With firstSet 1 and framesBeforeKill 5, the signal goes out once frame 6 is reported done.
      // The child keeps running until it lands, so the kill can hit any point of a frame.
      if (!killed && lastDone >= firstSet + framesBeforeKill) {
        kill(pid, SIGKILL);
        killed = true;
      }
    }
    close(fds[0]);
    int status = 0;
    // Covers a child that closed the pipe by itself. It has not been waited for yet, so its pid
    // still belongs to it and waitpid cannot hang.
    if (!killed) kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ASSERT_TRUE(killed) << "the child stopped early, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    Log::ClearLines();
    Engine e(Config(dir.path()));
    PrefsStore& s = InstallPrefs(e);
    ASSERT_TRUE(s.persistent());
    EXPECT_EQ(firstSet, stored + 1) << "the child went on from what the previous one kept";
    stored = s.GetInt("counter", -1);
    // If the last beats were set 7 and done 6, the file may hold 6 or 7, as the kill came before
    // or after the commit. If they were set 7 and done 7, it must hold 7.
    EXPECT_GE(stored, lastDone) << "a completed frame was lost";
    EXPECT_GE(stored, lastSet - 1) << "more than the last frame was lost";
    EXPECT_LE(stored, lastSet);
    EXPECT_EQ(s.GetString("counterText"), std::to_string(stored)) << "one frame's writes are one transaction";
    EXPECT_EQ(Reader(s.path()).IntegrityCheck(), "ok");
    // Recovery after a kill is ordinary work and must not log; the buffer was cleared before this
    // engine was built.
    EXPECT_EQ(CountLogLines("[ Prefs ]"), 0);
  }
  EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt").empty());
}

// ---- bad files and folders ----

void MakeSqliteFile(const std::string& path, const char* sql) {
  // sqlite3_exec runs every statement in the string, so one call can create tables and fill them.
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// A real preference file with its pages after the first two overwritten.
void MakeDamagedFile(const std::string& dataDir) {
  {
    Engine e(Config(dataDir));
    PrefsStore& s = InstallPrefs(e);
    // No tick is needed, as destruction commits the queue. The values alone come to 400 × 100 =
    // 40000 bytes, so the file reaches well past the 8192 bytes left intact.
    for (int i = 0; i < 400; ++i) s.SetString(fmt::format("key{}", i), std::string(100, 'v'));
  }
  std::string bytes = ReadBytes(dataDir + "/prefs.sqlite3");
  // The header and the schema at the start stay readable, so the file still looks like a
  // preference file when opened and the damage has to be found further in.
  for (size_t i = 8192; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
  WriteBytes(dataDir + "/prefs.sqlite3", bytes);
}

// make receives the folder and puts something unusable where prefs.sqlite3 belongs; it need not be
// a file.
struct BadFile {
  const char* name;
  std::function<void(const std::string& dataDir)> make;
};

class PrefsBadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(PrefsBadFileTest, IsMovedAsideWithALogLineAndTheGameStartsWithDefaults) {
  TempDir dir;
  const std::string file = dir / "prefs.sqlite3";
  GetParam().make(dir.path());
  // One case puts a folder there, which has no bytes to compare, so the content check below is
  // skipped for it.
  const bool wasFile = fs::is_regular_file(file);
  const std::string original = wasFile ? ReadBytes(file) : "";

  Log::ClearLines();
  {
    Engine e(Config(dir.path()));
    PrefsStore& s = InstallPrefs(e);
    EXPECT_TRUE(s.persistent());
    // Some of the bad files do contain a key1. It must not leak into the fresh store.
    EXPECT_FALSE(s.HasKey("key1"));
    EXPECT_EQ(s.GetInt("progress", 42), 42);
    s.SetInt("progress", 43);
    e.Tick(kDt);
  }

  std::vector<std::string> aside = FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-");
  // Stops the test on a mismatch, because the lines below index aside[0].
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(prefs\.sqlite3\.corrupt-\d{10,})"))) << aside[0];
  EXPECT_EQ(CountLogLines(dir / aside[0]), 1) << "the log line names where the file went";
  EXPECT_EQ(CountLogLines(file + " could not be read"), 1);
  if (wasFile) {
    // Comparing inside EXPECT_TRUE keeps a failure from printing both binary files.
    EXPECT_TRUE(ReadBytes(dir / aside[0]) == original) << "moved, not rewritten";
  }

  // The fresh file works and nothing more is moved aside.
  Engine e(Config(dir.path()));
  // The value was written after the bad file was moved away, so reading it here proves that the
  // replacement is kept and accepted on the next launch.
  EXPECT_EQ(InstallPrefs(e).GetInt("progress"), 43);
  EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").size(), 1u);
}

// The last argument turns each case's name into the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsBadFileTest,
    ::testing::Values(
        BadFile{"NotADatabase",
                [](const std::string& d) { WriteBytes(d + "/prefs.sqlite3", std::string(5000, '#') + "not sqlite"); }},
        BadFile{"ForeignSchema",
                [](const std::string& d) {
                  // A sound SQLite database, but of another program: opening it succeeds and only
                  // the schema gives it away.
                  MakeSqliteFile(d + "/prefs.sqlite3", "CREATE TABLE scores (who TEXT, points INT)");
                }},
        BadFile{"WrongColumns",
                [](const std::string& d) { MakeSqliteFile(d + "/prefs.sqlite3", "CREATE TABLE prefs (k, v)"); }},
        // Without the primary key rows pile up and an older row can win on read.
        BadFile{"NoPrimaryKey",
                [](const std::string& d) {
                  MakeSqliteFile(d + "/prefs.sqlite3",
                                 "CREATE TABLE prefs (key TEXT, type TEXT, value);"
                                 "INSERT INTO prefs VALUES ('key1', 'int', 1), ('key1', 'int', 2);");
                }},
        BadFile{"ATriggerBesideOurTable",
                [](const std::string& d) {
                  // The prefs table itself is exactly right here, so looking at its columns is not
                  // enough; the extra table and trigger must also count as a foreign schema.
                  MakeSqliteFile(d + "/prefs.sqlite3",
                                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
                                 "WITHOUT ROWID; CREATE TABLE spy (k); "
                                 "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN INSERT INTO spy VALUES (new.key); END;");
                }},
        BadFile{"DamagedPages", MakeDamagedFile},
        BadFile{"FolderInItsPlace", [](const std::string& d) { fs::create_directory(d + "/prefs.sqlite3"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsStoreTest, UnreadableRowsReadAsTheirDefaultWithALogLine) {
  TempDir dir;
  // The schema matches, so the file is accepted and the rows are judged one by one: "integer" is
  // not a known type name, 5000000000 exceeds the int maximum of 2147483647, and "yes" is text
  // under a bool.
  MakeSqliteFile(dir / "prefs.sqlite3",
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
                 "INSERT INTO prefs VALUES ('good', 'int', 5), ('typo', 'integer', 6), ('big', 'int', 5000000000),"
                 "('text', 'bool', 'yes');");
  Log::ClearLines();
  Engine e(Config(dir.path()));
  PrefsStore& s = InstallPrefs(e);
  EXPECT_EQ(s.GetInt("good"), 5);
  EXPECT_EQ(s.GetInt("typo", -1), -1);
  EXPECT_EQ(s.GetInt("big", -1), -1);
  EXPECT_TRUE(s.GetBool("text", true));
  EXPECT_EQ(CountLogLines("unreadable value"), 3);
  EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt").empty()) << "one bad row keeps the rest";
}

TEST(PrefsStoreTest, AFolderThatCannotBeCreatedFallsBackToMemoryWithAWarning) {
  TempDir dir;
  const std::string plainFile = dir / "plain-file";
  WriteBytes(plainFile, "x");
  // Under a regular file no folder can ever be made, even for root.
  for (const std::string& dataDir : {plainFile + "/sub", plainFile}) {
    Log::ClearLines();
    Engine e(Config(dataDir));
    PrefsStore& s = InstallPrefs(e);
    EXPECT_FALSE(s.persistent());
    EXPECT_EQ(s.path(), "");
    EXPECT_EQ(CountLogLines("progress will not be kept"), 1) << dataDir;
    EXPECT_EQ(CountLogLines(dataDir), 1) << "the warning names the folder";
    s.SetInt("progress", 3);
    e.Tick(kDt);
    EXPECT_EQ(s.GetInt("progress"), 3);
    EXPECT_FALSE(s.Save()) << "memory is never reported as saved";
  }
}

// Runs `body` in a forked child and returns what it reports ("" when fine).
std::string InChild(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    close(fds[0]);
    std::string report = body();
    // An empty report writes zero bytes, which is not an error, so a good run still exits with 0.
    if (write(fds[1], report.data(), report.size()) < 0) _exit(2);
    // The child must end here. Returning into the test would run its copy of the TempDir
    // destructor and delete the folder the parent is still using.
    _exit(0);
  }
  // Without this the read loop below would never see end of file. Reading comes before waitpid,
  // since a report larger than the pipe's buffer would otherwise block both processes.
  close(fds[1]);
  std::string report;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) report.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that crashes before reporting would look like success with an empty report, so an
  // abnormal end always adds text.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += fmt::format(" (child status {})", status);
  return report;
}

TEST(PrefsStoreTest, AWriteErrorIsLoggedOnceAndTheValuesStayInMemoryUntilSaved) {
  TempDir dir;
  // A file size limit makes writes fail for root too; it is set in a child so
  // that nothing else in the test program is limited.
  std::string report = InChild([&]() -> std::string {
    std::string bad;
    // A failed gtest expectation in the forked child would not reach the parent's results, so
    // failures are gathered as text and sent back.
    auto expect = [&](bool ok, const char* what) {
      if (!ok) bad += std::string(what) + "; ";
    };
    const std::string big(1 << 20, 'q');
    {
      Engine e(Config(dir.path()));
      PrefsStore& s = InstallPrefs(e);
      s.SetInt("before", 1);
      e.Tick(kDt);

      rlimit old{};
      getrlimit(RLIMIT_FSIZE, &old);
      // By default this signal kills the process when a write crosses the limit. Ignored, the
      // write fails with an error instead, which the store can handle.
      signal(SIGXFSZ, SIG_IGN);
      rlimit tight = old;
      // The limit applies to each file separately. The sum leaves a little room in both, but far
      // less than the 1 MiB value needs. Only the soft limit is lowered, so it can be raised again
      // below.
      tight.rlim_cur = fs::file_size(s.path()) + fs::file_size(s.path() + "-wal");
      setrlimit(RLIMIT_FSIZE, &tight);
      Log::ClearLines();

      s.SetString("big", big);
      e.Tick(kDt);
      s.SetInt("more", 2);
      // The second failing commit matters: it must not log again, and the small value has to wait
      // in the queue with the big one.
      e.Tick(kDt);
      expect(CountLogLines("could not save preferences") == 1, "the failure is logged once");
      expect(s.GetString("big") == big && s.GetInt("more") == 2, "values stay in memory");
      expect(s.hasUnsavedChanges(), "changes stay unsaved");
      expect(!s.Save(), "a failed save is not reported as saved");

      setrlimit(RLIMIT_FSIZE, &old);
      // One call must commit everything queued since the failure; the engine opened afterwards
      // checks that the values reached the file.
      expect(s.Save(), "saving works again once the disk does");
      expect(!s.hasUnsavedChanges(), "nothing left unsaved");
      expect(CountLogLines("works again") == 1, "the recovery is logged");
    }
    Engine e(Config(dir.path()));
    PrefsStore& s = InstallPrefs(e);
    expect(s.GetString("big") == big && s.GetInt("more") == 2 && s.GetInt("before") == 1, "all values reached disk");
    return bad;
  });
  EXPECT_EQ(report, "");
}

// ---- wrong types, long values ----

TEST(PrefsStoreTest, AKeyReadAsAnotherTypeIsLoggedOncePerKeyWithBothTypes) {
  TempDir dir;
  // Both values look convertible, "12" to an int and 1 to a bool, yet the reads must give the
  // defaults.
  MakeSqliteFile(dir / "prefs.sqlite3",
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
                 "INSERT INTO prefs VALUES ('level', 'string', '12'), ('sound', 'int', 1);");
  Log::ClearLines();
  Engine e(Config(dir.path()));
  PrefsStore& s = InstallPrefs(e);
  // Three reads of each key, but one log line per key is expected afterwards.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.GetInt("level", 7), 7);
    EXPECT_FALSE(s.GetBool("sound", false));
  }
  EXPECT_EQ(CountLogLines("key \"level\" is stored as string but read as int; it reads as the default"), 1);
  EXPECT_EQ(CountLogLines("key \"sound\" is stored as int but read as bool; it reads as the default"), 1);
  EXPECT_EQ(s.GetString("level"), "12") << "the value itself is kept";
}

TEST(PrefsStoreTest, AHugeStoredTextIsCutInTheLogLineWithItsLength) {
  TempDir dir;
  const std::string huge(1 << 20, 'x');
  {
    sqlite3* db = nullptr;
    sqlite3_open((dir / "prefs.sqlite3").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    // The huge text goes into the type column, not the value. That makes the row unreadable and
    // the text something the log line would quote.
    sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES ('big', ?1, 1)", -1, &st, nullptr);
    // SQLITE_STATIC means SQLite does not copy the text, so huge must outlive the statement; it
    // does, being declared outside this block.
    sqlite3_bind_text(st, 1, huge.data(), static_cast<int>(huge.size()), SQLITE_STATIC);
    sqlite3_step(st);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  Log::ClearLines();
  Engine e(Config(dir.path()));
  InstallPrefs(e);
  // The first pass checks the lines of the engine built above, the second those of the engine
  // built at the end of the first. The bad row stays in the file, so each launch reports it once
  // more.
  for (int launch = 0; launch < 2; ++launch) {
    std::vector<std::string> lines = Log::Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LT(lines[0].size(), 600u);
    EXPECT_NE(lines[0].find("... (1048576 bytes in all)"), std::string::npos) << lines[0];
    Log::ClearLines();
    Engine again(Config(dir.path()));
    InstallPrefs(again);
  }
}

// ---- storage that refuses writes ----

// A folder of one real preference file that holds the player at stage 10.
void MakeSavedProgress(const std::string& dataDir) {
  // The engine is destroyed on return, so callers can take the file's bytes as a finished
  // reference.
  Engine e(Config(dataDir));
  PrefsStore& s = InstallPrefs(e);
  s.SetInt("currentStage", 10);
  s.SetString("name", "kept");
  e.Tick(kDt);
}

// Plays a few frames on a store that cannot write: it starts from the saved
// values, keeps the writes in memory and leaves the file as it was. Returns
// what went wrong ("" when fine).
std::string PlayOnUnwritableStore(const std::string& dataDir, const std::string& fileBytesBefore) {
  // Collects failures as text because it runs inside a forked child, where gtest results would be
  // lost.
  std::string bad;
  auto expect = [&](bool ok, const char* what) {
    if (!ok) bad += std::string(what) + "; ";
  };
  Log::ClearLines();
  Engine e(Config(dataDir));
  PrefsStore& s = InstallPrefs(e);
  expect(s.GetInt("currentStage") == 10, "starts at the saved stage");
  expect(s.GetString("name") == "kept", "every saved value is read");
  expect(!s.persistent(), "reports that nothing is kept");
  expect(CountLogLines("progress will not be kept") == 1, "the memory-only warning");
  s.SetInt("currentStage", 11);
  e.Tick(kDt);
  // A pause is when the store tries the file again. The file still refuses here, so the change
  // must stay queued and the file must keep its bytes.
  e.PushEvent({PlatformEvent::Kind::AppPause, {}, 0, true});
  e.Tick(kDt);
  expect(s.GetInt("currentStage") == 11, "the write is in memory");
  expect(s.hasUnsavedChanges(), "and still waits for the file");
  expect(ReadBytes(dataDir + "/prefs.sqlite3") == fileBytesBefore, "the file is untouched");
  expect(FilesStartingWith(dataDir, "prefs.sqlite3.corrupt").empty(), "nothing is moved aside");
  return bad;
}

TEST(PrefsStoreTest, AReadOnlyFileOrFolderStillStartsAtTheSavedStage) {
  for (const char* what : {"file 444", "folder 555"}) {
    SCOPED_TRACE(what);
    TempDir dir;
    const std::string data = dir / "data";
    MakeSavedProgress(data);
    const std::string before = ReadBytes(data + "/prefs.sqlite3");
    // mkdtemp creates the folder for its owner alone. The child may run as another user, who needs
    // the execute bit to pass through to the data folder.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    if (std::string(what) == "file 444") {
      // Here the folder accepts new files and the preference file alone refuses writes. The other
      // branch is the reverse: a writable file in a folder where SQLite cannot create its side
      // files.
      fs::permissions(data + "/prefs.sqlite3", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      fs::permissions(data, fs::perms::all);
    } else {
      fs::permissions(data + "/prefs.sqlite3", fs::perms::all);
      fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    // Root ignores permissions: the child plays as an ordinary user.
    std::string report = InChild([&]() -> std::string {
      // The group is dropped first, because after setuid the process would no longer have the
      // right to change it.
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return "cannot drop root";
      return PlayOnUnwritableStore(data, before);
    });
    EXPECT_EQ(report, "");
    // Write permission on the folder is needed to remove its entries, so without this the TempDir
    // cleanup would fail for an ordinary user.
    fs::permissions(data, fs::perms::all);
  }
}

TEST(PrefsStoreTest, AFullDiskAtLaunchStartsAtTheSavedStageAndSavesOnceThereIsRoom) {
  TempDir dir;
  MakeSavedProgress(dir.path());
  const std::string before = ReadBytes(dir / "prefs.sqlite3");
  std::string report = InChild([&]() -> std::string {
    // No file may grow by a byte: what a full disk does to every write.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_IGN);
    rlimit full = old;
    // The limit concerns regular files, so the report can still go through the pipe.
    full.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &full);
    std::string bad = PlayOnUnwritableStore(dir.path(), before);
    {
      Engine e(Config(dir.path()));
      PrefsStore& s = InstallPrefs(e);
      // 12 differs from both the saved 10 and the 11 played above, so finding it at the end proves
      // that this engine's queue was written.
      s.SetInt("currentStage", 12);
      e.Tick(kDt);
      // The store was opened while writes failed. Raising the limit alone changes nothing for it;
      // the pause event below triggers the retry.
      setrlimit(RLIMIT_FSIZE, &old);  // room again
      Log::ClearLines();
      e.PushEvent({PlatformEvent::Kind::AppPause, {}, 0, true});
      e.Tick(kDt);
      if (s.hasUnsavedChanges()) bad += "the pause retries the file and saves; ";
      if (CountLogLines("takes writes again") != 1) bad += "the retry is logged; ";
    }
    Engine e(Config(dir.path()));
    if (InstallPrefs(e).GetInt("currentStage") != 12) bad += "the saved stage reached the file; ";
    return bad;
  });
  EXPECT_EQ(report, "");
}

TEST(PrefsStoreTest, TheJournalStaysUnderItsLimitThroughLongPlayAndIsEmptiedAtPause) {
  TempDir dir;
  Engine e(Config(dir.path()));
  PrefsStore& s = InstallPrefs(e);
  Script* script = AddScript(e);
  int frame = 0;
  const std::string text(300, 't');
  script->frame = [&] {
    ++frame;
    s.SetInt("shootBullet", frame);
    // The 40 keys rotate, so the table stays small while the log takes new data in every frame.
    // The frame number in the text makes each write a real change.
    s.SetString(fmt::format("memory{}", frame % 40), text + std::to_string(frame));
  };
  uintmax_t largest = 0;
  for (int i = 0; i < 10000; ++i) {
    e.Tick(kDt);
    // Sampled every 100 frames, so growth is caught while playing and not just at the end.
    if (i % 100 == 0) largest = std::max(largest, fs::file_size(s.path() + "-wal"));
  }
  EXPECT_LE(largest, 1024u * 1024u);
  // Platform events run before onFrame. With the hook still set, the pause tick would empty the
  // log and then fill it again at its own end of frame.
  script->frame = nullptr;  // the game stops writing while it is paused
  e.PushEvent({PlatformEvent::Kind::AppPause, {}, 0, true});
  e.Tick(kDt);
  // The log file must still exist at length zero, since file_size throws for a missing file.
  EXPECT_EQ(fs::file_size(s.path() + "-wal"), 0u);
  EXPECT_EQ(Reader(s.path()).IntegrityCheck(), "ok");
}

}  // namespace
}  // namespace engine
