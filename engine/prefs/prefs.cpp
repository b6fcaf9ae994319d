/*
 * Forwards the static preference calls to the current engine's store, looked up afresh on each
 * call, and adds such a store to an engine on request.
 */
#include "engine/prefs/prefs.h"

#include <memory>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs_store.h"

namespace engine {
namespace {

// Used only when no engine store is installed, so that a missing install is a
// log line instead of a crash. Created (and reported) once per process.
struct FallbackStore {
  // An empty folder name makes PrefsStore skip opening a file, so Save() on it returns false.
  PrefsStore store{""};
  FallbackStore() {
    Log::Warning("[ Prefs ] no preference store is installed; using a memory store, nothing will be kept");
  }
};

}  // namespace

// Values set while the fallback is in use stay there; a store installed later does not receive
// them.
PrefsStore& Prefs::store() {
  if (Engine::HasCurrent())
    if (PrefsStore* s = Engine::Current().Get<PrefsStore>()) return *s;
  static FallbackStore fallback;
  return fallback.store;
}

int Prefs::GetInt(std::string_view key, int defaultValue) { return store().GetInt(key, defaultValue); }
void Prefs::SetInt(std::string_view key, int value) { store().SetInt(key, value); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return store().GetFloat(key, defaultValue); }
void Prefs::SetFloat(std::string_view key, float value) { store().SetFloat(key, value); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return store().GetString(key, defaultValue);
}
void Prefs::SetString(std::string_view key, std::string_view value) { store().SetString(key, value); }
bool Prefs::GetBool(std::string_view key, bool defaultValue) { return store().GetBool(key, defaultValue); }
void Prefs::SetBool(std::string_view key, bool value) { store().SetBool(key, value); }
bool Prefs::HasKey(std::string_view key) { return store().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { store().DeleteKey(key); }
// Drops queued changes too, but later ones survive: DeleteAll() then SetInt("a", 1) commits the
// deletion first and leaves only a = 1.
void Prefs::DeleteAll() { store().DeleteAll(); }
// The store's result is dropped here; call store().Save() to learn whether the values reached a
// file.
void Prefs::Save() { store().Save(); }

PrefsStore& InstallPrefs(Engine& engine) {
  // A repeated install returns the first store, so two stores never queue writes to the same file
  // for one engine.
  if (PrefsStore* existing = engine.Get<PrefsStore>()) return *existing;
  return *engine.Add(std::make_unique<PrefsStore>(engine.config().dataDir));
}

}  // namespace engine
