// The quorl command line: parsing, the help text, and the checks that stop a
// run before it starts.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace quorl::app {

struct Options {
  bool validate = false;  // `quorl validate [DIR]`
  std::string validateDir = "assets";
  bool headless = false;  // --headless (also chosen when no display exists)
  bool splash = false;    // --splash: show the publisher's splash headless too
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  std::optional<float> fixedDt;
  uint64_t seed = 0;
  bool seedGiven = false;
  std::string dataDir;  // "" = the user's data folder
  std::string script, record, replay;
  bool autoplay = false;
  float skill = 1;     // --skill S: the bot's hands, 0 < S <= 1 (1 = perfect)
  bool audio = false;  // --audio: open the sound device even headless
  std::string screenshot;
  std::string lang;
  std::string remoteConfig;
  std::string adNetwork;                  // --ad-network FILE: the simulated ad network's settings
  std::string services;                   // --services FILE: the engagement stand-ins' settings
  std::optional<float> demoInterstitial;  // --demo-interstitial S: show one after S real seconds
  bool adOverlay = false;                 // --ad-overlay: ads show on the window's overlay also headless
  std::string assetsDir;                  // --assets DIR, default: the source tree's assets
  bool help = false;
  bool version = false;
};

// Returns false with a one-line message in `error` for an unknown or
// malformed flag, or flags that contradict each other.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
// The files a run reads and writes, checked before it starts: false with a
// one-line message when the script or replay cannot be read or the record
// or screenshot cannot be written.
bool CheckFiles(const Options& options, std::string& error);
// The help: a line for each flag.
const char* UsageText();
// "quorl 0.1.0".
std::string VersionText();

// The whole command line: parses, checks, then runs. Help and version go to
// `out`; a bad flag or file is one line on `err` and exit code 1, before
// anything runs.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quorl::app
