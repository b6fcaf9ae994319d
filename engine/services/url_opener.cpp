#include "engine/services/url_opener.h"

#include <cctype>
#include <memory>

#include "engine/log/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A new tab with the link, cut from this page (no opener); false where there
// is no browser window (node) or a pop-up blocker refused it.
// clang-format off
EM_JS(int, quorl_open_in_browser, (const char* url), {
  if (!globalThis.window || !window.open) return 0;
  const tab = window.open(UTF8ToString(url), '_blank');
  if (!tab) return 0;
  tab.opener = null;
  return 1;
});
// clang-format on
#else
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;
#endif

namespace engine {

namespace {
constexpr const char* kTag = "[ UrlOpener ]";

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// What a log line may show of a refused link: printable, and not too long.
std::string Shown(std::string_view url) {
  std::string out;
  for (const char c : url.substr(0, 120)) out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  return out;
}
}  // namespace

bool UrlOpener::IsWebUrl(std::string_view url) {
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  // The host: up to the first '/', '?' or '#'; it must hold something.
  const size_t end = rest.find_first_of("/?#");
  const std::string_view host = rest.substr(0, end);
  return !host.empty() && host.front() != ':' && host.front() != '@';
}

UrlOpener::Result UrlOpener::Open(std::string_view url) {
  if (!IsWebUrl(url)) {
    Log::Warningf("{} refused \"{}\": only http and https links are opened", kTag, Shown(url));
    return Result::Refused;
  }
  opened_.emplace_back(url);
  if (!handToDesktop_ || !desktop_) {
    Log::Infof("{} {} (recorded, not handed to the desktop)", kTag, opened_.back());
    return Result::Recorded;
  }
  if (!desktop_(opened_.back())) {
    Log::Warningf("{} the desktop could not open {}", kTag, opened_.back());
    return Result::Recorded;
  }
  return Result::Opened;
}

#ifdef __EMSCRIPTEN__
bool UrlOpener::SystemOpen(const std::string& url) { return quorl_open_in_browser(url.c_str()) != 0; }
#else
bool UrlOpener::SystemOpen(const std::string& url) {
  // The link is one argument of the program, never a shell's input.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}
#endif

UrlOpener& UrlOpener::Of(Engine& engine) {
  if (UrlOpener* opener = engine.Get<UrlOpener>()) return *opener;
  return *engine.Add(std::make_unique<UrlOpener>());
}

}  // namespace engine
