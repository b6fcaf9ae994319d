/*
 * Keeps one JSON document on disk for an owner that holds the live state in memory. Reading yields
 * text only for a regular, readable file; a bad one is renamed out of the way, so the next write
 * starts a fresh file. Writing goes through a sibling temporary file, and failure is reported by
 * the return value, not by an exception.
 */
#include "engine/services/state_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/log/log.h"
#include "engine/regular_file.h"

namespace engine {

namespace fs = std::filesystem;

StateFile::StateFile(const std::string& dataDir, std::string_view fileName, std::string tag) : tag_(std::move(tag)) {
  // With an empty folder path_ stays empty, which makes ReadText and Write return false without
  // touching the disk or logging.
  if (!dataDir.empty()) path_ = (fs::path(dataDir) / fileName).string();
}

bool StateFile::ReadText(std::string& text) {
  std::error_code ec;
  if (path_.empty() || !fs::exists(path_, ec)) return false;
  if (!IsRegularFile(path_) || !ReadTextFile(path_, text)) {
    MoveAside("cannot be read");
    return false;
  }
  return true;
}

void StateFile::MoveAside(const std::string& reason) {
  std::error_code ec;
  const std::string aside = MoveFileAside(path_, ec);
  if (aside.empty())
    Log::Warningf("{} {} is unusable ({}) and could not be moved aside ({}): starting empty", tag_, path_, reason,
                  ec.message());
  else
    Log::Warningf("{} {} is unusable ({}): moved to {}, starting empty", tag_, path_, reason, aside);
}

bool StateFile::Write(std::string_view json) {
  if (path_.empty()) return false;
  const std::string temporary = path_ + ".tmp";
  bool ok = false;
  {
    // The inner scope closes the stream before the rename below.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) {
      out.write(json.data(), static_cast<std::streamsize>(json.size()));
      out.put('\n');
      ok = static_cast<bool>(out.flush());
    }
  }
  std::error_code ec;
  if (ok) fs::rename(temporary, path_, ec);
  if (!ok || ec) {
    fs::remove(temporary, ec);
    // Logged once per run of failures: a successful write clears the flag, so a later failure is
    // logged again.
    if (!writeFailureLogged_) Log::Warningf("{} cannot write {}: going on in memory", tag_, path_);
    writeFailureLogged_ = true;
    return false;
  }
  writeFailureLogged_ = false;
  return true;
}

}  // namespace engine
