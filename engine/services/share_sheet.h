// The share-sheet stand-in: shares the frame the player saw.
//
// LocalShareSheet saves the renderer's last frame (a software render when
// the run is headless) as a PNG under shares/ in the data folder, named by
// the UTC instant and a counter ("share-20261224-104501-1.png"), and keeps
// the newest kKept of them. What would go to the system sheet (the text and
// the file) is logged. A run without a frame to save, or a folder that cannot
// be written, logs why and shares nothing.
//
// ScriptedShareSheet records each share and answers as scripted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  // The saved picture's path, or "" when nothing was shared.
  virtual std::string ShareScreenshot(std::string_view text) = 0;
};

class LocalShareSheet final : public ShareSheet {
 public:
  static constexpr size_t kKept = 10;
  static constexpr const char* kFolder = "shares";

  LocalShareSheet(Engine& engine, const std::string& dataDir);
  std::string ShareScreenshot(std::string_view text) override;

  // The saved pictures, oldest first.
  std::vector<std::string> Saved() const;

 private:
  void KeepNewest();

  Engine& engine_;
  std::string folder_;
  int counter_ = 0;
};

class ScriptedShareSheet final : public ShareSheet {
 public:
  std::string answer = "shares/scripted.png";
  std::vector<std::string> texts;
  std::string ShareScreenshot(std::string_view text) override {
    texts.emplace_back(text);
    return answer;
  }
};

}  // namespace engine
