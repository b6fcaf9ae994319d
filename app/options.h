// The quorl command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorl::app {

struct Options {
  bool validate = false;  // `quorl validate [DIR]`
  std::string validateDir = "assets";
  bool headless = false;  // --headless (also chosen when no display exists)
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  std::optional<float> fixedDt;
  uint64_t seed = 0;
  bool seedGiven = false;
  std::string dataDir;  // "" = the user's data folder
  std::string script, record, replay;
  bool autoplay = false;
  std::string screenshot;
  std::string lang;
  std::string remoteConfig;
  std::string adNetwork;                  // --ad-network FILE: the simulated ad network's settings
  std::optional<float> demoInterstitial;  // --demo-interstitial S: show one after S real seconds
  std::string assetsDir;                  // --assets DIR, default: the source tree's assets
  bool help = false;
};

// Returns false with a message in `error` for an unknown or malformed flag.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* UsageText();

}  // namespace quorl::app
