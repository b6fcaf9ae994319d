// The one file that includes the HTTP client.
#include "engine/services/remote_settings_service.h"

#include <fmt/format.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "engine/log/log.h"
#include "engine/regular_file.h"
#include "engine/threads.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "[ RemoteSettings ]";

bool IsHttp(const std::string& source) { return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0; }

// "http://host:8000/a/b.json" -> {"http://host:8000", "/a/b.json"}.
std::pair<std::string, std::string> SplitUrl(const std::string& url) {
  const size_t hostStart = url.find("://") + 3;
  const size_t pathStart = url.find('/', hostStart);
  if (pathStart == std::string::npos) return {url, "/"};
  return {url.substr(0, pathStart), url.substr(pathStart)};
}

// Seconds as the (seconds, microseconds) pair the client takes.
std::pair<time_t, time_t> SplitSeconds(double seconds) {
  // 2.5 becomes 2500000 microseconds and so {2, 500000}; anything below a microsecond is cut off.
  const auto micros = static_cast<int64_t>(seconds * 1e6);
  return {static_cast<time_t>(micros / 1000000), static_cast<time_t>(micros % 1000000)};
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes, std::string& error) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) {
    error = fmt::format("cannot read the file: {}", ec.message());
    return std::nullopt;
  }
  if (size > maxBytes) {
    error = fmt::format("the file has {} bytes, more than the {} allowed", size, maxBytes);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that could not be opened has failbit set without eofbit, so it ends up here and not as
  // an empty text.
  if (!in.good() && !in.eof()) {
    error = "cannot read the file";
    return std::nullopt;
  }
  return text.str();
}

// Writes `text` to `path` through a temp file and a rename, so a crash
// leaves the old document or the new one, never half of one.
bool WriteAtomically(const fs::path& path, const std::string& text, std::string& error) {
  const fs::path temp = path.string() + ".tmp";
  {
    // The inner scope closes the stream before the rename, since some platforms refuse to rename
    // an open file.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out.good()) {
      error = fmt::format("cannot write {}", temp.string());
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    error = fmt::format("cannot rename {} to {}: {}", temp.string(), path.string(), ec.message());
    // This call overwrites ec, so the message above has to be built first.
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

// What the worker and the main thread share; the worker holds a copy of the
// pointer, so it outlives a service destroyed mid-fetch.
struct RemoteSettingsService::Shared {
  std::mutex mutex;
  std::condition_variable finishedChanged;
  bool closing = false;
  bool finished = false;  // a result waits to be taken
  std::optional<RemoteDocument> document;
  std::string error;
  httplib::Client* client = nullptr;  // the request in flight, to cut it at shutdown
  RemoteSettingsService* owner = nullptr;

  std::optional<std::string> Get(const RemoteSettingsOptions& options, std::string& error);
};

std::optional<std::string> RemoteSettingsService::Shared::Get(const RemoteSettingsOptions& options,
                                                              std::string& error) {
  if constexpr (!kHasThreads) {
    // Without a worker the request would hold up the main thread (the page)
    // for up to its timeouts.
    error = "this build reads remote settings only from files";
    return std::nullopt;
  }
  const auto [base, path] = SplitUrl(options.source);
  httplib::Client http(base);
  const auto [connectSec, connectUsec] = SplitSeconds(options.connectTimeout);
  const auto [readSec, readUsec] = SplitSeconds(options.readTimeout);
  http.set_connection_timeout(connectSec, connectUsec);
  http.set_read_timeout(readSec, readUsec);
  http.set_write_timeout(readSec, readUsec);
  {
    std::lock_guard lock(mutex);
    // Checked and published under one lock, so the destructor either finds this client to stop or
    // has already made the request give up. The error may stay empty here, as RunFetch drops the
    // result when closing.
    if (closing) return std::nullopt;
    client = &http;
  }
  int status = 0;
  bool tooLarge = false;
  std::string body;
  const auto accept = [&](const httplib::Response& reply) {
    status = reply.status;
    if (status != 200) return false;
    const std::string length = reply.get_header_value("Content-Length");
    // A declared length lets a large reply be refused before its body; receive still counts the
    // bytes, because the header can be absent.
    if (!length.empty() && std::strtoull(length.c_str(), nullptr, 10) > options.maxBytes) tooLarge = true;
    return !tooLarge;
  };
  const auto receive = [&](const char* data, size_t size) {
    // Checked before appending: with 100 allowed and 90 held, a piece of 20 would make 110, so it
    // is refused and body stays at 90.
    if (body.size() + size > options.maxBytes) {
      tooLarge = true;
      return false;
    }
    body.append(data, size);
    return true;
  };
  httplib::Result result = http.Get(path, accept, receive);
  {
    std::lock_guard lock(mutex);
    // Cleared before http leaves scope, so the destructor cannot call stop() on a dead client.
    client = nullptr;
  }
  // A request cut off by accept or receive also comes back as a failed result, so these two causes
  // are tested before the general one.
  if (status != 0 && status != 200) {
    error = fmt::format("the server answered status {}", status);
  } else if (tooLarge) {
    error = fmt::format("the reply is larger than the {} bytes allowed", options.maxBytes);
  } else if (!result) {
    error = fmt::format("no reply (connection failed or timed out: {})", httplib::to_string(result.error()));
  } else {
    return body;
  }
  return std::nullopt;
}

// Touches no engine state but Post.
void RemoteSettingsService::RunFetch(const std::shared_ptr<Shared>& shared, Engine* engine,
                                     const RemoteSettingsOptions& options) {
  std::string error;
  std::optional<std::string> text =
      IsHttp(options.source) ? shared->Get(options, error) : ReadWholeFile(options.source, options.maxBytes, error);
  std::optional<RemoteDocument> document;
  if (text) document = RemoteDocument::Parse(*text, options.source, error);
  if (document && !options.dataDir.empty()) {
    std::string saveError;
    // The text is saved as it arrived, for LoadSaved at the next launch. A failed save is only
    // logged; the document is still delivered.
    if (!WriteAtomically(fs::path(options.dataDir) / RemoteSettingsService::kSavedFile, document->text(), saveError))
      Log::Warning(fmt::format("{} cannot keep the fetched document: {}", kTag, saveError));
  }
  {
    std::lock_guard lock(shared->mutex);
    // Checked and posted under the lock the destructor takes to set closing, so nothing is posted
    // after that.
    if (shared->closing) return;
    shared->document = std::move(document);
    shared->error = std::move(error);
    shared->finished = true;
    // The job may run after the service is gone. The weak pointer does not keep Shared alive, so
    // the job then finds nothing to do.
    std::weak_ptr<Shared> weak = shared;
    engine->Post([weak] {
      if (auto s = weak.lock())
        if (s->owner) s->owner->TakeResultFromWorker();
    });
  }
  shared->finishedChanged.notify_all();
}

RemoteSettingsService::RemoteSettingsService(Engine& engine, RemoteSettingsOptions options)
    : engine_(engine), options_(std::move(options)), shared_(std::make_shared<Shared>()) {
  shared_->owner = this;
  LoadSaved();
}

RemoteSettingsService::~RemoteSettingsService() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->closing = true;
    // Cuts a blocked request so that the join below need not sit out its timeouts.
    if (shared_->client) shared_->client->stop();
  }
  JoinWorker();
  shared_->owner = nullptr;
}

void RemoteSettingsService::LoadSaved() {
  if (options_.dataDir.empty()) return;
  const fs::path path = fs::path(options_.dataDir) / kSavedFile;
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  std::string error;
  std::optional<RemoteDocument> document;
  // A file over maxBytes counts as unreadable too, and is moved aside like a broken one.
  if (std::optional<std::string> text = ReadWholeFile(path.string(), options_.maxBytes, error))
    document = RemoteDocument::Parse(*text, path.string(), error);
  if (document) {
    SetLastLaunch(*std::move(document));
    return;
  }
  const std::string aside = MoveFileAside(path.string(), ec);
  Log::Error(fmt::format("{} the kept document {} is unreadable ({}); moved it to {} and start without last values",
                         kTag, path.string(), error, ec ? std::string("nowhere: ") + ec.message() : aside));
}

void RemoteSettingsService::Fetch() {
  if (options_.source.empty() || fetchState() == FetchState::Fetching) return;
  // The last result has been taken, but its thread is still joinable, and assigning to a joinable
  // std::thread ends the program.
  JoinWorker();
  SetFetchState(FetchState::Fetching);
  if constexpr (!kHasThreads) {
    // Read now, on the main thread; the result still comes through the next
    // frame's queue, as a worker's does.
    RunFetch(shared_, &engine_, options_);
    return;
  }
  worker_ =
      std::thread([shared = shared_, engine = &engine_, options = options_] { RunFetch(shared, engine, options); });
}

bool RemoteSettingsService::WaitForFetch(double seconds) {
  if (fetchState() != FetchState::Fetching) return true;
  {
    std::unique_lock lock(shared_->mutex);
    // The condition is tested before sleeping, so a result already there is taken at once. On a
    // timeout TakeResultFromWorker finds nothing, the state stays Fetching and the answer is
    // false.
    shared_->finishedChanged.wait_for(lock, std::chrono::duration<double>(seconds),
                                      [this] { return shared_->finished; });
  }
  TakeResultFromWorker();
  return fetchState() != FetchState::Fetching;
}

void RemoteSettingsService::TakeResultFromWorker() {
  std::optional<RemoteDocument> document;
  std::string error;
  {
    std::lock_guard lock(shared_->mutex);
    // WaitForFetch and the posted job both come here; whichever is first clears the flag and the
    // other returns, so a fetch is applied once.
    if (!shared_->finished) return;
    shared_->finished = false;
    document = std::move(shared_->document);
    error = std::move(shared_->error);
  }
  // The lock is released by now: ApplyFetched notifies subscribers, and one that calls Fetch() may
  // start a read on this very thread, which takes the mutex again.
  if (document) {
    Log::Info(fmt::format("{} fetched {} values from {}", kTag, document->size(), options_.source));
    ApplyFetched(*std::move(document));
  } else {
    Log::Warning(fmt::format("{} fetch of {} failed: {}; the previous values stay", kTag, options_.source, error));
    SetFetchState(FetchState::Failed);
  }
}

void RemoteSettingsService::JoinWorker() {
  // Not joinable before the first worker starts or after an earlier join, so repeated calls do
  // nothing.
  if (worker_.joinable()) worker_.join();
}

}  // namespace engine
