// Opening links in the system browser.
//
// Only web links are opened: "http://" or "https://" (any case) followed by a
// host, with no spaces or control characters anywhere. Anything else
// ("javascript:", "file:", "intent:", a bare word, an empty link) is refused
// with a log line naming it, so an authored or remote link can never start a
// program or open a local file.
//
// Every accepted link is recorded in opened(), in order (tests read it). It is
// handed to the desktop only when allowed (SetHandToDesktop(true), which the
// app does for a session in a window): then the desktop handler runs, by
// default `xdg-open <link>` started directly, without a shell, and not waited
// for; in the web build, a new browser tab (window.open, no opener). Headless
// runs and tests only record.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace engine {

class UrlOpener final : public System {
 public:
  enum class Result { Refused, Recorded, Opened };

  // Returns what became of the link.
  Result Open(std::string_view url);
  // An http or https link with a host and nothing unsafe in it.
  static bool IsWebUrl(std::string_view url);

  bool handToDesktop() const { return handToDesktop_; }
  void SetHandToDesktop(bool allowed) { handToDesktop_ = allowed; }
  // Replaces the desktop handler (true when the link was handed over).
  void SetDesktopHandler(std::function<bool(const std::string&)> handler) { desktop_ = std::move(handler); }

  const std::vector<std::string>& opened() const { return opened_; }

  // The engine's opener; a recording one is installed on first use.
  static UrlOpener& Of(Engine& engine);

 private:
  static bool SystemOpen(const std::string& url);

  bool handToDesktop_ = false;
  std::function<bool(const std::string&)> desktop_ = &UrlOpener::SystemOpen;
  std::vector<std::string> opened_;
};

}  // namespace engine
