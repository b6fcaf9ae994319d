// The SQLite file behind a PrefsStore (internal to engine/prefs).
//
// One table, `prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)`,
// in WAL mode with a journal size limit; a file with any other schema is not
// ours.
// `type` is "int", "float", "string" or "bool"; ints and bools are INTEGER,
// floats REAL (a NaN is stored as NULL, which is what SQLite makes of it),
// strings BLOB so that their bytes come back exactly as given.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace engine::prefs_detail {

// Index order is the type tag: int, float, string, bool.
using PrefValue = std::variant<int, float, std::string, bool>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;
// A change per key: a new value, or nullopt for a deletion.
using PrefChanges = std::map<std::string, std::optional<PrefValue>, std::less<>>;

// Same type and same bits (so -0.0 differs from 0.0, and NaN equals NaN).
bool SameValue(const PrefValue& a, const PrefValue& b);

class PrefsFile {
 public:
  enum class OpenStatus {
    Ok,
    Unreadable,  // not a database, corrupt, or a schema that is not ours
    Unwritable,  // the file or its folder refuses writes (or is busy)
  };
  struct OpenResult {
    OpenStatus status = OpenStatus::Ok;
    std::string reason;  // for the log line
  };

  PrefsFile();
  ~PrefsFile();
  PrefsFile(const PrefsFile&) = delete;
  PrefsFile& operator=(const PrefsFile&) = delete;

  // Opens (or creates) the file, checks it, and reads every row into `values`.
  // Rows that cannot be read are skipped with a log line. On failure the file
  // is closed again and `values` is left empty.
  OpenResult Open(const std::string& path, PrefMap& values);
  // Reads every row of an existing file without writing anything (not even a
  // log), for a file or folder that refuses writes. The file is not kept open.
  static OpenResult ReadOnly(const std::string& path, PrefMap& values);
  bool isOpen() const;

  // One transaction: everything first when clearAll, then each change in key
  // order. Returns "" on success, else the error (the transaction is rolled back).
  std::string Commit(bool clearAll, const PrefChanges& changes);

  // Copies the log into the database file and syncs it: after this even a
  // power loss keeps what was committed.
  void Checkpoint();

  void Close();

  struct Handles;

 private:
  std::unique_ptr<Handles> h_;
  std::string path_;
};

}  // namespace engine::prefs_detail
