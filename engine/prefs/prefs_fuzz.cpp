// libFuzzer target: arbitrary bytes as the preference file. Opening it, reading
// every stored key through every typed getter, writing and saving must never
// crash, hang or leak: a file that is not ours is moved aside, bad rows read
// as their defaults. Built by scripts/fuzz (clang, -fsanitize=fuzzer,address,
// undefined); seeds are real preference files.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/prefs_store.h"

namespace {

namespace fs = std::filesystem;

// The keys the file claims to hold, read with a plain connection (the store
// has no listing, and its getters must also face keys it refused).
std::vector<std::string> StoredKeys(const std::string& path) {
  std::vector<std::string> keys;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key FROM prefs LIMIT 1000", -1, &s, nullptr) == SQLITE_OK) {
      while (sqlite3_step(s) == SQLITE_ROW) {
        const void* bytes = sqlite3_column_blob(s, 0);
        keys.emplace_back(static_cast<const char*>(bytes ? bytes : ""),
                          static_cast<size_t>(sqlite3_column_bytes(s, 0)));
      }
    }
    sqlite3_finalize(s);
  }
  sqlite3_close_v2(db);
  return keys;
}

// In memory where the system has a tmpfs: the store syncs at every pause,
// which on a disk would make each run take tens of milliseconds.
const std::string& Folder() {
  static const std::string dir = [] {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "prefs_fuzz_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::string();
    return pattern;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    return true;
  }();
  (void)quiet;
  const std::string& dir = Folder();
  if (dir.empty()) return 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
  const std::string path = dir + "/" + engine::PrefsStore::kFileName;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  std::vector<std::string> keys = StoredKeys(path);
  keys.push_back("absent");
  {
    engine::PrefsStore store(dir);
    for (const std::string& key : keys) {
      (void)store.GetInt(key, 1);
      (void)store.GetFloat(key, 1.5f);
      (void)store.GetString(key, "default");
      (void)store.GetBool(key, true);
      (void)store.HasKey(key);
    }
    store.SetInt("currentStage", 3);
    if (!keys.empty()) store.DeleteKey(keys.front());
    store.Save();
    store.OnAppPause(true);
  }
  engine::Log::ClearLines();
  return 0;
}
