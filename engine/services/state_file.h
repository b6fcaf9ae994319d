// The small JSON state files of the platform stand-ins (notifications.json,
// games_service.json): read once into a described record, rewritten whole
// after every change.
//
// A file that cannot be read or is not the expected document is moved aside
// (engine::MoveFileAside) with a log line naming it and what was wrong, and
// the stand-in starts empty. A folder that cannot be written is logged once;
// the stand-in goes on in memory.
#pragma once

#include <string>
#include <string_view>

#include "engine/services/config_reader.h"

namespace engine {

class StateFile {
 public:
  // `dataDir` "" keeps nothing on disk. `tag` starts each log line.
  StateFile(const std::string& dataDir, std::string_view fileName, std::string tag);

  const std::string& path() const { return path_; }

  // Reads the file into `out`; false (and `out` untouched) when there is no
  // file or it was moved aside.
  template <class T>
  bool Read(T& out) {
    std::string text;
    if (!ReadText(text)) return false;
    std::vector<AssetError> errors;
    T read;
    if (!ReadConfig(text, path_, read, errors) || !errors.empty()) {
      MoveAside(errors.empty() ? "not JSON" : errors.front().ToString());
      return false;
    }
    out = std::move(read);
    return true;
  }

  // Replaces the file's content (through a temporary file and a rename, so a
  // crash never leaves half a document). False when it could not be written.
  bool Write(std::string_view json);

 private:
  bool ReadText(std::string& text);
  void MoveAside(const std::string& reason);

  std::string path_;
  std::string tag_;
  bool writeFailureLogged_ = false;
};

}  // namespace engine
