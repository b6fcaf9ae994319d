// PrefsStore: the engine system behind engine::Prefs.
//
// Values live in memory; every Set, DeleteKey and DeleteAll lands there at once
// and is also queued. At the end of a frame in which anything changed the queue
// is committed in one SQLite transaction; at app pause and quit it is committed
// at once. A killed process therefore loses at most its last frame.
//
// Types: a key holds one value of one type; setting it with another type
// replaces both. A Get of another type than the stored one returns the
// default (GetInt of a float key gives the default, never a conversion).
// Strings are kept byte for byte, whatever they contain.
//
// Types: reading a key as another type than it holds is logged once per key.
//
// Failures never stop the game: an unreadable file (or one whose schema is
// not exactly ours) is moved aside to `prefs.sqlite3.corrupt-<unix time>` and
// a fresh one is started; a file that cannot be written at launch (read-only
// file or folder, full disk) is read without writing, the game plays with its
// values, and the changes stay queued in memory, with a warning, until an app
// pause finds the file writable again; a write that fails mid-game is logged
// once, the values stay in memory and stay queued, and the commit is tried
// again (hasUnsavedChanges() stays true until it succeeds). The write-ahead
// log is kept under a size limit and emptied at every pause.
//
// Main thread only, like the rest of the frame loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace engine {

class PrefsStore final : public System {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  // `prefs.sqlite3` in dataDir (created when missing); memory only when dataDir is empty.
  explicit PrefsStore(const std::string& dataDir);
  // Commits whatever is still queued.
  ~PrefsStore() override;
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetString(std::string_view key, std::string_view value);
  bool GetBool(std::string_view key, bool defaultValue = false) const;
  void SetBool(std::string_view key, bool value);
  // True for a key of any type.
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits the queue now. True only when every change is in the file: false
  // when the write failed (the values stay in memory and stay queued), and
  // always false for a memory-only store, which keeps nothing.
  bool Save();

  // True when backed by a file; false in memory (by choice or by fallback).
  bool persistent() const;
  // The file, or "" in memory.
  const std::string& path() const;
  // Changes made that are not committed yet.
  bool hasUnsavedChanges() const;
  // Commits made so far (one transaction each; memory-only stores count too).
  uint64_t commitCount() const;

  // System hooks: commit at the end of a frame with changes, and at pause and quit.
  void OnEndOfFrame() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
