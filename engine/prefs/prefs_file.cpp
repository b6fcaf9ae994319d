#include "engine/prefs/prefs_file.h"

#include <sqlite3.h>

#include <climits>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/log/log.h"

namespace engine::prefs_detail {
namespace {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

constexpr const char* kTypeNames[] = {"int", "float", "string", "bool"};

// A failed step inside Open, carrying the SQLite code that decides whether the
// file is unreadable (move it aside) or merely unwritable (leave it alone).
struct OpenError {
  int code = SQLITE_OK;
  std::string what;
};

bool IsUnreadableCode(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_CANTOPEN:
      return true;
    default:
      return false;
  }
}

std::string ErrorText(sqlite3* db, int code) {
  const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return msg ? msg : sqlite3_errstr(code);
}

std::string_view ColumnBytes(sqlite3_stmt* s, int col) {
  const void* data = sqlite3_column_blob(s, col);
  int size = sqlite3_column_bytes(s, col);
  if (!data || size <= 0) return {};
  return {static_cast<const char*>(data), static_cast<size_t>(size)};
}

// Reads a row's value by its type tag; nullopt when tag and value disagree.
std::optional<PrefValue> ReadValue(std::string_view type, sqlite3_stmt* s, int col) {
  int storage = sqlite3_column_type(s, col);
  if (type == "int") {
    if (storage != SQLITE_INTEGER) return std::nullopt;
    sqlite3_int64 v = sqlite3_column_int64(s, col);
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return PrefValue(std::in_place_index<0>, static_cast<int>(v));
  }
  if (type == "float") {
    if (storage == SQLITE_NULL) return PrefValue(std::in_place_index<1>, std::numeric_limits<float>::quiet_NaN());
    if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
    return PrefValue(std::in_place_index<1>, static_cast<float>(sqlite3_column_double(s, col)));
  }
  if (type == "string") {
    if (storage != SQLITE_BLOB && storage != SQLITE_TEXT) return std::nullopt;
    return PrefValue(std::in_place_index<2>, std::string(ColumnBytes(s, col)));
  }
  if (type == "bool") {
    if (storage != SQLITE_INTEGER) return std::nullopt;
    sqlite3_int64 v = sqlite3_column_int64(s, col);
    if (v != 0 && v != 1) return std::nullopt;
    return PrefValue(std::in_place_index<3>, v == 1);
  }
  return std::nullopt;
}

// A file: URI for a path, with the characters a URI gives meaning to escaped.
std::string FileUri(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      uri += c;
    }
  }
  return uri;
}

}  // namespace

bool SameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (a.index() == 1) {
    float fa = std::get<1>(a);
    float fb = std::get<1>(b);
    return std::memcmp(&fa, &fb, sizeof fa) == 0;
  }
  return a == b;
}

struct PrefsFile::Handles {
  DbPtr db;
  StmtPtr begin, commit, rollback, upsert, remove, removeAll;
  struct Access;  // the phases of opening a file

  sqlite3* raw() const { return db.get(); }

  // Runs SQL that returns no rows we need.
  void Exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(raw(), sql, nullptr, nullptr, &err);
    std::string what = err ? err : "";
    sqlite3_free(err);
    if (rc != SQLITE_OK) throw OpenError{rc, std::string(sql) + ": " + (what.empty() ? ErrorText(raw(), rc) : what)};
  }

  StmtPtr Prepare(const char* sql, unsigned flags = 0) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v3(raw(), sql, -1, flags, &s, nullptr);
    StmtPtr owned(s);
    if (rc != SQLITE_OK) throw OpenError{rc, std::string(sql) + ": " + ErrorText(raw(), rc)};
    return owned;
  }

  // First column of every row, as text.
  std::vector<std::string> Column(const char* sql, int col = 0) {
    StmtPtr s = Prepare(sql);
    std::vector<std::string> out;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) out.emplace_back(ColumnBytes(s.get(), col));
    if (rc != SQLITE_DONE) throw OpenError{rc, std::string(sql) + ": " + ErrorText(raw(), rc)};
    return out;
  }
};

PrefsFile::PrefsFile() = default;
PrefsFile::~PrefsFile() { Close(); }

bool PrefsFile::isOpen() const { return h_ != nullptr; }

namespace {

// The WAL file is cut back to this size after each checkpoint, and the
// automatic checkpoint runs well before it is reached (pages of 4 KiB), so
// the journal stays small beside the database even on a nearly full disk.
constexpr int kJournalSizeLimitBytes = 512 * 1024;
constexpr int kAutoCheckpointPages = 64;

// The one table we create, column by column as `PRAGMA table_info` reports
// it: name, declared type, NOT NULL, primary key position.
struct ColumnShape {
  std::string name;
  std::string type;
  std::string notNull;
  std::string pk;
  bool operator==(const ColumnShape&) const = default;
};
const ColumnShape kPrefsColumns[] = {{"key", "TEXT", "1", "1"}, {"type", "TEXT", "1", "0"}, {"value", "", "0", "0"}};

// A database file whose only schema object is our prefs table (and the
// index SQLite makes for its primary key). Anything else — a table without
// the primary key, other tables, triggers, views — is not a preference file.
// Returns whether the prefs table exists (false: an empty database).
bool CheckSchema(PrefsFile::Handles& h);

}  // namespace

struct PrefsFile::Handles::Access {
  static void OpenConnection(Handles& h, const std::string& uri, int flags) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &raw, flags | SQLITE_OPEN_URI, nullptr);
    h.db.reset(raw);
    if (rc != SQLITE_OK) throw OpenError{rc, "open: " + ErrorText(raw, rc)};
    sqlite3_extended_result_codes(h.raw(), 1);
    // Another process holding the file briefly (a backup tool) must not stall a frame for long.
    sqlite3_busy_timeout(h.raw(), 100);
  }

  // Read-only checks, so that a file which is not ours is left unchanged.
  // The first statement reads the header: a file that is not a database fails here.
  static bool CheckFile(Handles& h) {
    std::vector<std::string> check = h.Column("PRAGMA quick_check");
    if (check.size() != 1 || check.front() != "ok")
      throw OpenError{SQLITE_CORRUPT, "integrity check: " + (check.empty() ? std::string("no answer") : check.front())};
    return CheckSchema(h);
  }

  static void PrepareForWrites(Handles& h, const std::string& path, bool hasPrefs) {
    std::vector<std::string> mode = h.Column("PRAGMA journal_mode = WAL");
    if (mode.empty() || mode.front() != "wal")
      Log::Warningf("[ Prefs ] {}: write-ahead log not available (journal mode {}), using it as it is", path,
                    mode.empty() ? std::string("unknown") : mode.front());
    h.Exec(fmt::format("PRAGMA journal_size_limit = {}", kJournalSizeLimitBytes).c_str());
    h.Exec(fmt::format("PRAGMA wal_autocheckpoint = {}", kAutoCheckpointPages).c_str());
    // NORMAL in WAL mode survives a killed process; the checkpoint at pause and
    // quit makes the data safe against power loss too, without a sync per frame.
    h.Exec("PRAGMA synchronous = NORMAL");
    if (!hasPrefs)
      h.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID");
  }

  static void ReadRows(Handles& h, const std::string& path, PrefMap& values) {
    StmtPtr all = h.Prepare("SELECT key, type, value FROM prefs");
    int rc;
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
      std::string key(ColumnBytes(all.get(), 0));
      std::string_view type = ColumnBytes(all.get(), 1);
      std::optional<PrefValue> v = ReadValue(type, all.get(), 2);
      if (!v) {
        Log::Warningf("[ Prefs ] {}: key \"{}\" holds an unreadable value of type \"{}\"; it reads as its default",
                      path, Log::Value(key), Log::Value(type));
        continue;
      }
      values.emplace(std::move(key), std::move(*v));
    }
    if (rc != SQLITE_DONE) throw OpenError{rc, "reading the prefs table: " + ErrorText(h.raw(), rc)};
  }

  static void PrepareStatements(Handles& h) {
    h.begin = h.Prepare("BEGIN IMMEDIATE", SQLITE_PREPARE_PERSISTENT);
    h.commit = h.Prepare("COMMIT", SQLITE_PREPARE_PERSISTENT);
    h.rollback = h.Prepare("ROLLBACK", SQLITE_PREPARE_PERSISTENT);
    h.upsert =
        h.Prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", SQLITE_PREPARE_PERSISTENT);
    h.remove = h.Prepare("DELETE FROM prefs WHERE key = ?1", SQLITE_PREPARE_PERSISTENT);
    h.removeAll = h.Prepare("DELETE FROM prefs", SQLITE_PREPARE_PERSISTENT);
  }
};

namespace {

bool CheckSchema(PrefsFile::Handles& h) {
  std::vector<std::string> types = h.Column("SELECT type FROM sqlite_master", 0);
  std::vector<std::string> names = h.Column("SELECT name FROM sqlite_master", 0);
  bool hasPrefs = false;
  for (size_t i = 0; i < names.size(); ++i) {
    if (types[i] == "table" && names[i] == "prefs") {
      hasPrefs = true;
    } else if (!(types[i] == "index" && names[i].rfind("sqlite_autoindex_prefs_", 0) == 0)) {
      throw OpenError{SQLITE_CORRUPT, fmt::format("the file holds a {} \"{}\" (not a preference file)", types[i],
                                                  Log::Value(names[i]))};
    }
  }
  if (!hasPrefs) return false;
  const std::vector<std::string> name = h.Column("PRAGMA table_info(prefs)", 1);
  const std::vector<std::string> type = h.Column("PRAGMA table_info(prefs)", 2);
  const std::vector<std::string> notNull = h.Column("PRAGMA table_info(prefs)", 3);
  const std::vector<std::string> pk = h.Column("PRAGMA table_info(prefs)", 5);
  bool same = name.size() == std::size(kPrefsColumns);
  for (size_t i = 0; same && i < name.size(); ++i)
    same = ColumnShape{name[i], type[i], notNull[i], pk[i]} == kPrefsColumns[i];
  if (!same)
    throw OpenError{SQLITE_CORRUPT,
                    "the prefs table is not ours (expected key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"};
  return true;
}

}  // namespace

PrefsFile::OpenResult PrefsFile::Open(const std::string& path, PrefMap& values) {
  Close();
  values.clear();
  auto h = std::make_unique<Handles>();
  try {
    Handles::Access::OpenConnection(*h, FileUri(path), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // SQLite quietly opens a file it may not write read-only; every commit
    // would then fail, so it counts as unwritable from the start.
    if (sqlite3_db_readonly(h->raw(), "main") == 1) throw OpenError{SQLITE_READONLY, "the file is read-only"};
    const bool hasPrefs = Handles::Access::CheckFile(*h);
    Handles::Access::PrepareForWrites(*h, path, hasPrefs);
    Handles::Access::ReadRows(*h, path, values);
    Handles::Access::PrepareStatements(*h);
  } catch (const OpenError& e) {
    values.clear();
    h.reset();
    return {IsUnreadableCode(e.code) ? OpenStatus::Unreadable : OpenStatus::Unwritable, e.what};
  }
  h_ = std::move(h);
  path_ = path;
  return {};
}

PrefsFile::OpenResult PrefsFile::ReadOnly(const std::string& path, PrefMap& values) {
  values.clear();
  // Read-only first, which still sees a log left by a killed run; then as an
  // immutable file, for a folder where not even the log index can be made.
  OpenResult result;
  for (const char* query : {"?mode=ro", "?immutable=1"}) {
    Handles h;
    try {
      Handles::Access::OpenConnection(h, FileUri(path) + query, SQLITE_OPEN_READONLY);
      if (Handles::Access::CheckFile(h)) Handles::Access::ReadRows(h, path, values);
      return {};
    } catch (const OpenError& e) {
      values.clear();
      result = {IsUnreadableCode(e.code) ? OpenStatus::Unreadable : OpenStatus::Unwritable, e.what};
    }
  }
  return result;
}

std::string PrefsFile::Commit(bool clearAll, const PrefChanges& changes) {
  if (!h_) return "the file is not open";
  sqlite3* db = h_->raw();
  auto step = [&](sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
  };
  auto fail = [&](int rc, const char* what) {
    std::string error = fmt::format("{}: {}", what, ErrorText(db, rc));
    if (!sqlite3_get_autocommit(db)) step(h_->rollback.get());
    return error;
  };

  int rc = step(h_->begin.get());
  if (rc != SQLITE_DONE) return fail(rc, "begin");
  if (clearAll && (rc = step(h_->removeAll.get())) != SQLITE_DONE) return fail(rc, "delete all");
  for (const auto& [key, change] : changes) {
    sqlite3_stmt* s = change ? h_->upsert.get() : h_->remove.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (change) {
      const PrefValue& v = *change;
      sqlite3_bind_text(s, 2, kTypeNames[v.index()], -1, SQLITE_STATIC);
      switch (v.index()) {
        case 0:
          sqlite3_bind_int64(s, 3, std::get<0>(v));
          break;
        case 1:
          sqlite3_bind_double(s, 3, std::get<1>(v));
          break;
        case 2: {
          const std::string& str = std::get<2>(v);
          // A zero-length blob binds as an empty blob only with a non-null pointer.
          sqlite3_bind_blob64(s, 3, str.empty() ? "" : str.data(), str.size(), SQLITE_STATIC);
          break;
        }
        default:
          sqlite3_bind_int(s, 3, std::get<3>(v) ? 1 : 0);
          break;
      }
    }
    if ((rc = step(s)) != SQLITE_DONE) return fail(rc, change ? "write" : "delete");
  }
  if ((rc = step(h_->commit.get())) != SQLITE_DONE) return fail(rc, "commit");
  return {};
}

void PrefsFile::Checkpoint() {
  if (!h_) return;
  // TRUNCATE also empties the log file, so what a session wrote never stays
  // on disk twice.
  int rc = sqlite3_wal_checkpoint_v2(h_->raw(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY)
    Log::Warningf("[ Prefs ] {}: checkpoint failed: {}", path_, ErrorText(h_->raw(), rc));
}

void PrefsFile::Close() { h_.reset(); }

}  // namespace engine::prefs_detail
