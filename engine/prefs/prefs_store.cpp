#include "engine/prefs/prefs_store.h"

#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/log/log.h"
#include "engine/prefs/prefs_file.h"
#include "engine/regular_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefs_detail::PrefChanges;
using prefs_detail::PrefMap;
using prefs_detail::PrefsFile;
using prefs_detail::PrefValue;

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Renames `path` (and its write-ahead log) to `path.corrupt-<unix time>`.
// Returns the new name, or "" when the file could not be moved: then it must
// not be opened again, and the store stays in memory.
std::string MoveAside(const std::string& path) {
  std::error_code ec;
  const std::string aside = MoveFileAside(path, ec);
  if (ec) return {};
  // A log left beside a fresh file would be replayed into it, so it goes too.
  for (const char* suffix : {"-wal", "-journal"}) {
    std::string side = path + suffix;
    if (!Exists(side)) continue;
    fs::rename(side, aside + suffix, ec);
    if (ec) fs::remove(side, ec);
    if (ec) return {};
  }
  fs::remove(path + "-shm", ec);  // only an index of the log; rebuilt on open
  return aside;
}

void WarnMemoryOnly(const std::string& where, const std::string& reason) {
  Log::Warningf(
      "[ Prefs ] cannot keep preferences in {} ({}); they are kept in memory only and progress will not be kept "
      "after the game closes",
      where, reason);
}

constexpr const char* kTypeNames[] = {"int", "float", "string", "bool"};

}  // namespace

struct PrefsStore::Impl {
  std::string path;       // "" in memory
  std::string retryPath;  // a file read but not writable: writes wait in memory and it is retried at pause
  PrefsFile file;
  PrefMap values;
  mutable std::set<std::string, std::less<>> wrongTypeKeys;  // logged once each
  PrefChanges pending;
  PrefChanges spare;                 // entries of committed changes, kept for reuse
  bool clearAll = false;             // queued DeleteAll, applied before `pending`
  bool changedSinceAttempt = false;  // a change since the last commit attempt
  bool failing = false;              // the last commit failed (logged once per streak)
  uint64_t commits = 0;

  void OpenFile(const std::string& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    std::error_code statError;
    if (!fs::is_directory(dataDir, statError)) {
      WarnMemoryOnly(dataDir, ec ? ec.message() : "not a folder");
      return;
    }
    std::string candidate = (fs::path(dataDir) / kFileName).string();
    bool existed = Exists(candidate);
    PrefsFile::OpenResult r = file.Open(candidate, values);
    if (r.status == PrefsFile::OpenStatus::Unreadable && existed) {
      std::string aside = MoveAside(candidate);
      if (aside.empty()) {
        WarnMemoryOnly(candidate, fmt::format("{}; it could not be moved aside", r.reason));
        return;
      }
      Log::Errorf("[ Prefs ] {} could not be read ({}); moved it aside to {} and starting with defaults", candidate,
                  r.reason, aside);
      r = file.Open(candidate, values);
    }
    if (r.status == PrefsFile::OpenStatus::Unwritable) return KeepReadOnly(candidate, existed, r.reason);
    if (r.status != PrefsFile::OpenStatus::Ok) {
      WarnMemoryOnly(candidate, r.reason);
      return;
    }
    path = std::move(candidate);
  }

  // A file (or folder) that refuses writes, or a disk that is full at launch,
  // must not hide the progress the file holds: its values are read without
  // writing, the game plays with them, and writes wait in memory until a
  // pause finds the file writable again.
  void KeepReadOnly(const std::string& candidate, bool existed, const std::string& reason) {
    WarnMemoryOnly(candidate, reason);
    retryPath = candidate;
    if (!existed) return;
    PrefsFile::OpenResult r = PrefsFile::ReadOnly(candidate, values);
    if (r.status == PrefsFile::OpenStatus::Ok) {
      Log::Infof("[ Prefs ] read {} values from {} without writing to it; saving is retried at the next pause",
                 values.size(), candidate);
    } else {
      Log::Warningf("[ Prefs ] {} could not be read either ({}); starting with defaults", candidate, r.reason);
    }
  }

  // At a pause: a file that refused writes at launch may take them now. The
  // values read at launch plus the queued changes are what memory holds, so
  // committing the queue brings the file up to date.
  void RetryFile() {
    if (retryPath.empty()) return;
    PrefMap onDisk;
    if (file.Open(retryPath, onDisk).status != PrefsFile::OpenStatus::Ok) return;
    path = std::exchange(retryPath, {});
    Log::Infof("[ Prefs ] {} takes writes again; saving preferences there", path);
  }

  // Reading a key as another type than it holds gives the default; the first
  // such read of each key says so.
  void ReportWrongType(std::string_view key, const PrefValue& stored, size_t expected) const {
    if (wrongTypeKeys.find(key) != wrongTypeKeys.end()) return;
    wrongTypeKeys.emplace(key);
    Log::Warningf("[ Prefs ] key \"{}\" is stored as {} but read as {}; it reads as the default", Log::Value(key),
                  kTypeNames[stored.index()], kTypeNames[expected]);
  }

  template <size_t I>
  const std::variant_alternative_t<I, PrefValue>* Get(std::string_view key) const {
    const PrefValue* v = Find(key);
    if (!v) return nullptr;
    if (v->index() != I) {
      ReportWrongType(key, *v, I);
      return nullptr;
    }
    return &std::get<I>(*v);
  }

  const PrefValue* Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  }

  // Stores `v` as alternative I of `slot`, in place: a string reuses the
  // capacity of the one it replaces. False when the slot already held it.
  template <size_t I, class V>
  static bool Assign(PrefValue& slot, const V& v) {
    if (slot.index() == I) {
      auto& held = std::get<I>(slot);
      if (SameAs(held, v)) return false;
      held = v;
    } else {
      slot.template emplace<I>(v);
    }
    return true;
  }
  template <class A, class B>
  static bool SameAs(const A& a, const B& b) {
    if constexpr (std::is_same_v<A, float>)
      return std::memcmp(&a, &b, sizeof a) == 0;  // -0.0 and NaN as SameValue
    else
      return a == b;
  }

  // A key changed every few frames (a timer's stamp, a counter) is set and
  // queued without allocating once warm: values change in place and the
  // queue takes its entries from those of earlier commits.
  template <size_t I, class V>
  void Set(std::string_view key, const V& v) {
    auto it = values.find(key);
    if (it == values.end()) {
      it = values.emplace(std::string(key), PrefValue(std::in_place_index<I>, v)).first;
    } else if (!Assign<I>(it->second, v)) {
      return;
    }
    std::optional<PrefValue>& change = QueueSlot(key);
    if (!change)
      change.emplace(std::in_place_index<I>, v);
    else
      Assign<I>(*change, v);
    changedSinceAttempt = true;
  }

  // The queue's entry for key, made from a committed one when there is one:
  // the key's own (its key string then stays as it is) or else any. A reused
  // entry still holds its old change, so that the caller's overwrite reuses
  // its string.
  std::optional<PrefValue>& QueueSlot(std::string_view key) {
    if (auto p = pending.find(key); p != pending.end()) return p->second;
    if (spare.empty()) return pending.emplace(std::string(key), std::nullopt).first->second;
    auto own = spare.find(key);
    PrefChanges::node_type node = spare.extract(own != spare.end() ? own : spare.begin());
    if (node.key() != key) node.key().assign(key);
    return pending.insert(std::move(node)).position->second;
  }

  // After a commit: the queue's entries are kept for the next changes (at
  // most one per key ever changed). No key is in both maps, so every entry
  // moves; the clear only makes sure the queue ends empty.
  void RecycleQueue() {
    spare.merge(pending);
    pending.clear();
  }

  void Delete(std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    QueueSlot(key) = std::nullopt;
    changedSinceAttempt = true;
  }

  void DeleteAll() {
    values.clear();
    pending.clear();
    clearAll = true;
    changedSinceAttempt = true;
  }

  bool Commit() {
    changedSinceAttempt = false;
    if (!clearAll && pending.empty()) return true;
    if (!retryPath.empty()) return false;  // kept queued for the file's retry
    if (file.isOpen()) {
      std::string error = file.Commit(clearAll, pending);
      if (!error.empty()) {
        if (!failing)
          Log::Errorf("[ Prefs ] could not save preferences to {} ({}); they are kept in memory and saving is retried",
                      path, error);
        failing = true;
        return false;
      }
      if (failing) Log::Infof("[ Prefs ] saving preferences to {} works again", path);
      failing = false;
    }
    RecycleQueue();
    clearAll = false;
    ++commits;
    return true;
  }

  // Pause and quit: commit, then make it safe against power loss as well.
  void CommitDurably() {
    RetryFile();
    Commit();
    file.Checkpoint();
  }
};

PrefsStore::PrefsStore(const std::string& dataDir) : impl_(std::make_unique<Impl>()) {
  if (!dataDir.empty()) impl_->OpenFile(dataDir);
}

PrefsStore::~PrefsStore() {
  if (hasUnsavedChanges() && !impl_->Commit())
    Log::Errorf("[ Prefs ] preferences changed since the last save were lost: {} could not be written", impl_->path);
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
  const int* v = impl_->Get<0>(key);
  return v ? *v : defaultValue;
}
void PrefsStore::SetInt(std::string_view key, int value) { impl_->Set<0>(key, value); }

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* v = impl_->Get<1>(key);
  return v ? *v : defaultValue;
}
void PrefsStore::SetFloat(std::string_view key, float value) { impl_->Set<1>(key, value); }

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = impl_->Get<2>(key);
  return v ? *v : std::string(defaultValue);
}
void PrefsStore::SetString(std::string_view key, std::string_view value) { impl_->Set<2>(key, value); }

bool PrefsStore::GetBool(std::string_view key, bool defaultValue) const {
  const bool* v = impl_->Get<3>(key);
  return v ? *v : defaultValue;
}
void PrefsStore::SetBool(std::string_view key, bool value) { impl_->Set<3>(key, value); }

bool PrefsStore::HasKey(std::string_view key) const { return impl_->Find(key) != nullptr; }
void PrefsStore::DeleteKey(std::string_view key) { impl_->Delete(key); }
void PrefsStore::DeleteAll() { impl_->DeleteAll(); }

bool PrefsStore::Save() { return impl_->Commit() && persistent(); }

bool PrefsStore::persistent() const { return impl_->file.isOpen(); }
const std::string& PrefsStore::path() const { return impl_->path; }
bool PrefsStore::hasUnsavedChanges() const { return impl_->clearAll || !impl_->pending.empty(); }
uint64_t PrefsStore::commitCount() const { return impl_->commits; }

void PrefsStore::OnEndOfFrame() {
  // After a failed write, retry when something new arrives (not every frame).
  if (impl_->changedSinceAttempt) impl_->Commit();
}

void PrefsStore::OnAppPause(bool paused) {
  if (paused) impl_->CommitDurably();
}

void PrefsStore::OnAppQuit() { impl_->CommitDurably(); }

}  // namespace engine
