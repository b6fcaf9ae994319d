// The remote settings of a real launch: the document is read from a file or
// fetched with an HTTP GET, on a worker thread, and the last good one is kept
// in the data folder as the next launch's lastLaunch().
//
//   source "remote/sample.json"            a file, read as it is
//   source "http://127.0.0.1:8000/a.json"  GET; https too
//
// The worker touches no engine or game state: it fetches, parses, saves the
// document it accepted (temp file, then rename) and posts it to the main
// thread, where it is applied at step 3 of the next frame. It accepts only a
// status 200 reply of at most maxBytes, within the connect and read timeouts.
// A failed fetch (no file, no server, a slow or refused reply, malformed
// JSON, not an object) is logged with the source and the error and changes
// nothing: the previous values and the saved document stay.
//
// A saved document that cannot be parsed is moved aside
// ("remote_settings.json.corrupt-<unix time>") with a log line, and the launch
// starts without last values.
//
// Destroying the service with a fetch in flight cuts the connection, waits
// for the worker (never longer than the timeouts) and posts nothing.
//
// A build without threads (the web build) reads a file source on the main
// thread inside Fetch(), its result applied at the next frame as above, and
// refuses an http(s) source with the failure's log line: a request there
// would hold up the page.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "engine/services/remote_settings.h"

namespace engine {

struct RemoteSettingsOptions {
  std::string source;           // a file path or an http(s):// address; "" fetches nothing
  std::string dataDir;          // where the last good document is kept; "" keeps none
  double connectTimeout = 2.0;  // seconds
  double readTimeout = 3.0;     // seconds
  size_t maxBytes = 256 * 1024;
};

class RemoteSettingsService final : public RemoteSettings {
 public:
  static constexpr const char* kSavedFile = "remote_settings.json";

  // Loads the document kept by the previous launch; fetches nothing yet.
  RemoteSettingsService(Engine& engine, RemoteSettingsOptions options);
  ~RemoteSettingsService() override;

  void Fetch() override;
  bool WaitForFetch(double seconds) override;

  const RemoteSettingsOptions& options() const { return options_; }

 private:
  struct Shared;

  void LoadSaved();
  // Main thread: takes the worker's result, if there is one, and applies it
  // (the posted call and WaitForFetch both try; the first one wins).
  void TakeResultFromWorker();
  // The worker: fetch, parse, save, post.
  static void RunFetch(const std::shared_ptr<Shared>& shared, Engine* engine, const RemoteSettingsOptions& options);
  void JoinWorker();

  Engine& engine_;
  RemoteSettingsOptions options_;
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace engine
