/*
 * Saves the renderer's last frame as a PNG and trims the folder to the newest few. ShareScreenshot
 * checks that there is a frame and a folder, writes the file, logs the share and then calls
 * KeepNewest, which deletes from the front of the oldest-first list that Saved builds. The folder
 * is read again each time, so pictures of earlier runs count too.
 */
#include "engine/services/share_sheet.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr const char* kTag = "[ Share ]";

// "share-<stamp>-<n>.png" -> n; 0 for a name without one.
long ShareNumber(const fs::path& file) {
  const std::string stem = file.stem().string();
  // The last dash is the one wanted, since the stamp has a dash of its own:
  // "share-20261224-133647-12" gives 12.
  const size_t dash = stem.rfind('-');
  return dash == std::string::npos ? 0 : std::strtol(stem.c_str() + dash + 1, nullptr, 10);
}
}  // namespace

LocalShareSheet::LocalShareSheet(Engine& engine, const std::string& dataDir) : engine_(engine) {
  // Without a data folder folder_ stays empty, which ShareScreenshot takes as nowhere to save.
  if (!dataDir.empty()) folder_ = (fs::path(dataDir) / kFolder).string();
}

std::string LocalShareSheet::ShareScreenshot(std::string_view text) {
  Renderer* renderer = engine_.Get<Renderer>();
  if (!renderer || !renderer->hasOutput() || folder_.empty()) {
    Log::Warningf("{} no frame to share in this run: nothing shared", kTag);
    return {};
  }
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const std::time_t now = static_cast<std::time_t>(engine_.clock().NowUtc());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  // The counter keeps two shares within one second apart. It goes up before the save, so a failed
  // save uses up its number.
  const std::string path = (fs::path(folder_) / fmt::format("share-{}-{}.png", stamp, ++counter_)).string();
  // A folder that could not be made is reported here too, and the save is then not tried.
  if (ec || !renderer->SaveScreenshot(path)) {
    Log::Warningf("{} cannot save the picture in {}: nothing shared", kTag, folder_);
    return {};
  }
  Log::Infof("{} the share sheet with \"{}\" and {}", kTag, Log::Value(text), path);
  KeepNewest();
  return path;
}

std::vector<std::string> LocalShareSheet::Saved() const {
  // Oldest first. Pictures saved within the file system's time resolution
  // (a second on some) tie on the time: then the stamp and the number
  // order them, the number as a number ("-9" before "-10").
  struct File {
    fs::file_time_type time;
    std::string stamp;
    long number;
    std::string path;
    bool operator<(const File& o) const {
      return std::tie(time, stamp, number, path) < std::tie(o.time, o.stamp, o.number, o.path);
    }
  };
  std::vector<File> files;
  std::error_code ec;
  // The error_code forms turn a missing folder into an empty list instead of an exception.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() == ".png" && p.filename().string().rfind("share-", 0) == 0)
      files.push_back({fs::last_write_time(p, ec), p.stem().string().substr(0, p.stem().string().rfind('-')),
                       ShareNumber(p), p.string()});
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> out;
  for (File& f : files) out.push_back(std::move(f.path));
  return out;
}

void LocalShareSheet::KeepNewest() {
  std::vector<std::string> saved = Saved();
  std::error_code ec;
  // Adding on the left avoids an unsigned wrap when few are saved: with 12 files 0 and 1 go, with
  // 3 none does.
  for (size_t i = 0; i + kKept < saved.size(); ++i) fs::remove(saved[i], ec);
}

}  // namespace engine
