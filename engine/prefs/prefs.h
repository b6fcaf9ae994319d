// The persistent preference store: int, float, string and bool values under
// string keys, each read with a default.
//
// Writes land in memory at once and are committed in one SQLite transaction at
// the end of every frame in which something changed, and synchronously at app
// pause and quit; a crash loses at most the last frame.
//
// A key holds one value of one type. Reading it as another type returns the
// default (GetInt of a key set with SetFloat gives the default, no conversion).
// Strings come back byte for byte as they were given.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/prefs_store.h"

namespace engine {

class Engine;
class PrefsStore;

// Static facade over the running engine's store (the calls game code makes).
class Prefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool GetBool(std::string_view key, bool defaultValue = false);
  static void SetBool(std::string_view key, bool value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Commits pending writes now.
  static void Save();

  static PrefsStore& store();
};

// Installs the store into an engine: `prefs.sqlite3` in the data folder, or
// memory only when dataDir is empty. A file that cannot be opened or read is
// moved aside with a log line and the game starts with defaults; a data
// folder that cannot be written falls back to memory with a warning.
PrefsStore& InstallPrefs(Engine& engine);

}  // namespace engine
