/*
 * Keeps typed arrays of keyed records in step with the engine's remote settings and answers
 * lookups from them. Bind runs its work once, ahead of reads of fetched or kept values: it copies
 * the arrays with the kept values, subscribes to updates and takes a fetch that is already there.
 * HandleRemoteUpdate overwrites only the `value` fields, so defaults stay readable beside fetched
 * values. The updated and last getters put a gate (IsUpdated or HasLast) before the search, and a
 * closed gate answers absent without the search's log line.
 */
#include "lib/remote/remote_config.h"

#include "engine/engine.h"
#include "engine/services/remote_settings.h"
#include "lib/test/logger.h"

namespace Orvo::Third {

namespace {

constexpr const char* kTag = "[ Remote ]";

// A document's read of one type.
std::optional<bool> Read(const engine::RemoteDocument& d, std::string_view key, const bool*) { return d.FindBool(key); }
// The unnamed pointer is never read; its type picks the overload, so the templates below can pass
// &c.value for whatever T is.
std::optional<int> Read(const engine::RemoteDocument& d, std::string_view key, const int*) { return d.FindInt(key); }
std::optional<float> Read(const engine::RemoteDocument& d, std::string_view key, const float*) {
  return d.FindFloat(key);
}
std::optional<std::string> Read(const engine::RemoteDocument& d, std::string_view key, const std::string*) {
  return d.FindString(key);
}

// The first entry with exactly this key, or null with the log line.
template <class T>
const RemoteConfigRecord<T>* Lookup(const std::vector<RemoteConfigRecord<T>>& configs, std::string_view key) {
  // The result points into `configs` and holds only while that vector is unchanged; ValueOf and
  // DefaultOf copy the field out at once.
  for (const RemoteConfigRecord<T>& c : configs)
    if (c.key == key) return &c;
  Orvo::Test::Logger::Error(std::string("There is no key \"").append(key).append("\""), kTag);
  return nullptr;
}

template <class T>
std::optional<T> ValueOf(const std::vector<RemoteConfigRecord<T>>& configs, std::string_view key) {
  if (const RemoteConfigRecord<T>* c = Lookup(configs, key)) return c->value;
  return std::nullopt;
}

template <class T>
std::optional<T> DefaultOf(const std::vector<RemoteConfigRecord<T>>& configs, std::string_view key) {
  if (const RemoteConfigRecord<T>* c = Lookup(configs, key)) return c->defaultValue;
  return std::nullopt;
}

// The kept value of each key, or its default when the previous launch kept none.
template <class T>
std::vector<RemoteConfigRecord<T>> CopyWithKeptValues(const std::vector<RemoteConfigRecord<T>>& configs,
                                                      const engine::RemoteDocument& kept) {
  std::vector<RemoteConfigRecord<T>> copy = configs;
  // With a default of 5, a kept 7 gives 7, while a missing key or a kept string gives 5.
  for (RemoteConfigRecord<T>& c : copy) c.value = Read(kept, c.key, &c.value).value_or(c.defaultValue);
  return copy;
}

// This fetch's value of each key; the type's zero value when it has none.
template <class T>
void TakeFetched(std::vector<RemoteConfigRecord<T>>& configs, const engine::RemoteDocument& fetched) {
  // Each record is overwritten, so nothing lingers from an earlier fetch: a 3 fetched before
  // becomes 0 when the next document lacks the key.
  for (RemoteConfigRecord<T>& c : configs) c.value = Read(fetched, c.key, &c.value).value_or(T{});
}

}  // namespace

void RemoteConfig::Describe(engine::Fields<RemoteConfig>& f) {
  f("remoteId", &RemoteConfig::remoteId);
  f("boolConfigs", &RemoteConfig::boolConfigs);
  f("intConfigs", &RemoteConfig::intConfigs);
  f("floatConfigs", &RemoteConfig::floatConfigs);
  f("stringConfigs", &RemoteConfig::stringConfigs);
}

engine::RemoteSettings& RemoteConfig::Service() { return engine::RemoteSettings::Of(engine::Engine::Current()); }

void RemoteConfig::onCreate() { Bind(); }

void RemoteConfig::Bind() {
  if (bound_) return;
  // Set before the work because HandleRemoteUpdate, called at the end, calls Bind again and would
  // otherwise recurse.
  bound_ = true;
  engine::RemoteSettings& service = Service();
  const engine::RemoteDocument& kept = service.lastLaunch();
  // The copies are made once, so the arrays must be filled before the first call that binds; a
  // record added later has no counterpart here.
  lastBoolConfigs = CopyWithKeptValues(boolConfigs, kept);
  lastIntConfigs = CopyWithKeptValues(intConfigs, kept);
  lastFloatConfigs = CopyWithKeptValues(floatConfigs, kept);
  lastStringConfigs = CopyWithKeptValues(stringConfigs, kept);
  updateSubscription_ = service.updatedAsObservable().Subscribe([this] { HandleRemoteUpdate(); });
  if (service.IsFetched()) HandleRemoteUpdate();
}

void RemoteConfig::HandleRemoteUpdate() {
  // On an unbound store this may run the handler once inside Bind; the outer call then reads the
  // latest document again.
  Bind();
  const engine::RemoteDocument& fetched = Service().latest();
  if (!isForceRemoteId) remoteId = fetched.FindString("remoteId").value_or(std::string());
  TakeFetched(boolConfigs, fetched);
  TakeFetched(intConfigs, fetched);
  TakeFetched(floatConfigs, fetched);
  TakeFetched(stringConfigs, fetched);
  isUpdated = true;
}

const std::string& RemoteConfig::RemoteId() {
  Bind();
  // This refers to the member itself, so a later fetch or ForceRemoteId changes the text a caller
  // still refers to.
  return remoteId;
}

bool RemoteConfig::IsUpdated() {
  Bind();
  return isUpdated;
}

void RemoteConfig::ForceRemoteId(std::string_view id) {
  Bind();
  remoteId = std::string(id);
  isForceRemoteId = true;
}

// ---- updated values ----

std::optional<bool> RemoteConfig::GetUpdatedBoolValue(std::string_view key) {
  // Before a fetch, `value` is only what the record started with, which a caller could not tell
  // from a fetched one.
  if (!IsUpdated()) return std::nullopt;
  return ValueOf(boolConfigs, key);
}
std::optional<int> RemoteConfig::GetUpdatedIntValue(std::string_view key) {
  if (!IsUpdated()) return std::nullopt;
  return ValueOf(intConfigs, key);
}
std::optional<float> RemoteConfig::GetUpdatedFloatValue(std::string_view key) {
  if (!IsUpdated()) return std::nullopt;
  return ValueOf(floatConfigs, key);
}
std::optional<std::string> RemoteConfig::GetUpdatedStringValue(std::string_view key) {
  if (!IsUpdated()) return std::nullopt;
  return ValueOf(stringConfigs, key);
}

// ---- last values ----

bool RemoteConfig::HasLast(std::string_view key) {
  Bind();
  // Asks the kept document, not the arrays, and whatever the value's type: an int key kept as a
  // string passes here, and GetLastIntValue then answers its default.
  return Service().lastLaunch().Has(key);
}
std::optional<bool> RemoteConfig::GetLastBoolValue(std::string_view key) {
  if (!HasLast(key)) return std::nullopt;
  return ValueOf(lastBoolConfigs, key);
}
std::optional<int> RemoteConfig::GetLastIntValue(std::string_view key) {
  if (!HasLast(key)) return std::nullopt;
  return ValueOf(lastIntConfigs, key);
}
std::optional<float> RemoteConfig::GetLastFloatValue(std::string_view key) {
  if (!HasLast(key)) return std::nullopt;
  return ValueOf(lastFloatConfigs, key);
}
std::optional<std::string> RemoteConfig::GetLastStringValue(std::string_view key) {
  if (!HasLast(key)) return std::nullopt;
  return ValueOf(lastStringConfigs, key);
}

// ---- defaults ----

std::optional<bool> RemoteConfig::GetDefaultBoolValue(std::string_view key) { return DefaultOf(boolConfigs, key); }
// Needs no Bind, since neither binding nor a fetch touches defaultValue.
std::optional<int> RemoteConfig::GetDefaultIntValue(std::string_view key) { return DefaultOf(intConfigs, key); }
std::optional<float> RemoteConfig::GetDefaultFloatValue(std::string_view key) { return DefaultOf(floatConfigs, key); }
std::optional<std::string> RemoteConfig::GetDefaultStringValue(std::string_view key) {
  return DefaultOf(stringConfigs, key);
}

}  // namespace Orvo::Third
