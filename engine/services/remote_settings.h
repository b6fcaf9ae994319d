// Remote settings: a flat document of tuning values (key -> bool, integer,
// number or text) fetched at launch, with the document the previous launch
// kept.
//
// Two documents are held:
//   latest()      the most recent completed fetch of this launch, else the
//                 document kept from the previous launch;
//   lastLaunch()  the document kept from the previous launch, never changed by
//                 this launch's fetches, so "last value" questions keep their
//                 meaning however early this launch's fetch completes.
// Each completed fetch raises one notification on updatedAsObservable() on
// the main thread. IsFetched() tells whether one has completed in this launch,
// so a reader that subscribes late still learns of a fetch it missed. A failed
// fetch changes nothing and notifies nobody.
//
// A value of the wrong type reads as absent for that type (logged once per key
// and type): "5" is a string, not an int; 5 reads as an int or a float.
//
// Implementations: RemoteSettingsService (a file or an HTTP GET, on a worker
// thread) and testing::FakeRemoteSettings (scripted). RemoteSettings::Of finds
// the installed one; without one it installs an offline service that has
// nothing and fetches nothing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/engine.h"
#include "engine/reactive/reactive.h"

namespace engine {

class RemoteDocument {
 public:
  RemoteDocument() = default;

  // The document in `text` (a JSON object whose members are bools, numbers or
  // strings), or nullopt with `error` saying what is wrong. Members of other
  // kinds (null, arrays, objects) are logged and read as absent. `source`
  // names the file or address in log lines.
  static std::optional<RemoteDocument> Parse(std::string_view text, std::string source, std::string& error);

  bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
  size_t size() const { return values_.size(); }
  // The text the document was parsed from, kept for saving it as it came.
  const std::string& text() const { return text_; }
  const std::string& source() const { return source_; }

  std::optional<bool> FindBool(std::string_view key) const;
  std::optional<int> FindInt(std::string_view key) const;  // integers in the int32 range
  std::optional<float> FindFloat(std::string_view key) const;
  std::optional<std::string> FindString(std::string_view key) const;

 private:
  struct Unsupported {};
  using Value = std::variant<Unsupported, bool, int64_t, double, std::string>;

  // Logs, once per key and type, a member that is present with another type.
  void ReportMismatch(std::string_view key, const char* wanted) const;

  std::map<std::string, Value, std::less<>> values_;
  std::string text_;
  std::string source_;
  mutable std::set<std::string, std::less<>> reported_;  // "key/type" pairs already logged
};

class RemoteSettings : public System {
 public:
  enum class FetchState { None, Fetching, Done, Failed };

  // The installed remote settings of `engine`; an offline one when none is.
  static RemoteSettings& Of(Engine& engine);

  // Reads of latest(): with a fallback for an absent key, or without one
  // (false, 0, 0.0f, "").
  bool GetBool(std::string_view key, bool fallback = false) const;
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  bool Has(std::string_view key) const { return latest_.Has(key); }

  const RemoteDocument& latest() const { return latest_; }
  const RemoteDocument& lastLaunch() const { return lastLaunch_; }

  // A fetch has completed in this launch.
  bool IsFetched() const { return fetched_; }
  FetchState fetchState() const { return state_; }
  // One notification per completed fetch, on the main thread.
  Observable<> updatedAsObservable() const { return updatedStream.AsObservable(); }

  // Starts a fetch; a fetch already in flight is left to finish.
  virtual void Fetch() {}
  // Main thread: waits up to `seconds` of real time for the fetch in flight
  // and applies its result at once instead of at the next frame's step 3.
  // True when no fetch is in flight any more.
  virtual bool WaitForFetch(double /*seconds*/) { return state_ != FetchState::Fetching; }

 protected:
  // Main thread. The previous launch's document: both lastLaunch() and
  // latest() until a fetch completes.
  void SetLastLaunch(RemoteDocument document);
  // Main thread. A completed fetch: latest() becomes `document`, then one
  // notification.
  void ApplyFetched(RemoteDocument document);
  void SetFetchState(FetchState state) { state_ = state; }

 private:
  RemoteDocument lastLaunch_;
  RemoteDocument latest_;
  bool fetched_ = false;
  FetchState state_ = FetchState::None;
  EventStream<> updatedStream;
};

}  // namespace engine
