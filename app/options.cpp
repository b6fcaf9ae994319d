#include "app/options.h"

#include <charconv>
#include <cstdlib>

namespace quorl::app {

namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0') return false;
    out = static_cast<T>(v);
    return true;
  } else {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
  }
}

}  // namespace

const char* UsageText() {
  return "usage: quorl [--headless] [--frames N | --seconds S] [--fixed-dt DT] [--seed N]\n"
         "             [--data-dir DIR] [--assets DIR] [--script FILE] [--record FILE] [--replay FILE]\n"
         "             [--autoplay] [--screenshot FILE] [--lang CODE] [--remote-config FILE|URL]\n"
         "             [--ad-network FILE] [--demo-interstitial S]\n"
         "       quorl validate [DIR]\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (i == 0 && a == "validate") {
      o.validate = true;
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.validateDir = args[++i];
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      int64_t n = 0;
      if (!value(v) || !ParseNumber(v, n) || n < 0)
        return error.empty() ? (error = "--frames needs a count", false) : false;
      o.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v) || !ParseNumber(v, s) || s < 0)
        return error.empty() ? (error = "--seconds needs a number", false) : false;
      o.seconds = s;
    } else if (a == "--fixed-dt") {
      float dt = 0;
      if (!value(v) || !ParseNumber(v, dt) || !(dt > 0 && dt <= 1)) {
        if (error.empty()) error = "--fixed-dt needs a step in (0, 1] seconds";
        return false;
      }
      o.fixedDt = dt;
    } else if (a == "--seed") {
      if (!value(v) || !ParseNumber(v, o.seed)) return error.empty() ? (error = "--seed needs a number", false) : false;
      o.seedGiven = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return false;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--record") {
      if (!value(o.record)) return false;
    } else if (a == "--replay") {
      if (!value(o.replay)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--lang") {
      if (!value(o.lang)) return false;
    } else if (a == "--remote-config") {
      if (!value(o.remoteConfig)) return false;
    } else if (a == "--ad-network") {
      if (!value(o.adNetwork)) return false;
    } else if (a == "--demo-interstitial") {
      float at = 0;
      if (!value(v) || !ParseNumber(v, at) || at < 0)
        return error.empty() ? (error = "--demo-interstitial needs seconds", false) : false;
      o.demoInterstitial = at;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

}  // namespace quorl::app
