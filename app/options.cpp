/*
 * Turns the argument list into an Options, checks the files it names and then hands over to Run,
 * with Main driving the steps in that order. Parsing stops at the first bad flag and leaves its
 * message in the shared error string, which Main prints behind the program's name. Help and
 * version are answered only once the whole line has parsed, so a bad flag beside them still fails.
 * The file checks come last because they touch the disk, and a validate run skips them.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>

#include "app/runner.h"

namespace quorl::app {

namespace {

// Succeeds only when the whole string is one number, and the type of `out` picks the parser. The
// floating branch takes what strtod takes, including exponents, "inf" and "nan", so ranges are
// left to the caller. The integer branch refuses leading spaces and a plus sign, takes a minus
// only for signed types, and fails on overflow without changing `out`.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // For an empty string strtod consumes nothing and `end` already points at the terminator, so
    // the second test alone would let it through as 0.
    if (s.empty() || *end != '\0') return false;
    // Callers check their range after this narrowing: "1e-60" becomes 0 as a float, and a rule
    // such as x > 0 then refuses it.
    out = static_cast<T>(v);
    return true;
  } else {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops quietly at the first character that doesn't fit, so "10x" yields 10 with no
    // error; comparing `p` with the end is what refuses it.
    return ec == std::errc() && p == s.data() + s.size();
  }
}

bool Readable(const std::string& path) {
  std::error_code ec;
  // On some platforms a directory can be opened as an input stream, so it is ruled out before the
  // open is tried.
  if (std::filesystem::is_directory(path, ec)) return false;
  return static_cast<bool>(std::ifstream(path, std::ios::binary));
}

// Opens the file for appending without changing it, and removes it again
// when it did not exist: the run writes it only at the end.
bool Writable(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(path, ec)) return false;
  // Must be asked before the open below, which creates a missing file and would make the answer
  // always true.
  const bool existed = fs::exists(path, ec);
  // Append mode keeps the old content, where a plain output stream would truncate it. The
  // temporary stream closes at the end of this statement, before the file may be removed.
  const bool ok = static_cast<bool>(std::ofstream(path, std::ios::binary | std::ios::app));
  if (ok && !existed) fs::remove(path, ec);
  return ok;
}

}  // namespace

const char* UsageText() {
  return "usage: quorl [options]          play (in a window when a display is there)\n"
         "       quorl validate [DIR]     check every scene and design file under DIR (default assets)\n"
         "\n"
         "options:\n"
         "  --headless               run without a window (chosen anyway when there is no display)\n"
         "  --splash                 headless too, start on the publisher's splash (a window always does);\n"
         "                           frames, seconds and scripts count from the game scene's first frame\n"
         "  --frames N               stop after N frames (headless default: 600)\n"
         "  --seconds S              stop after S seconds of game time (not with --frames)\n"
         "  --fixed-dt DT            step the game DT seconds a frame, 0 < DT <= 1 (default 1/60)\n"
         "  --seed N                 seed the random numbers; the same seed and input give the same run\n"
         "  --data-dir DIR           keep progress, settings and quorl.log in DIR\n"
         "                           (default $XDG_DATA_HOME/quorl or ~/.local/share/quorl)\n"
         "  --assets DIR             read the game's assets from DIR (default: ./assets or the source tree's)\n"
         "  --script FILE            play the taps and keys written in FILE (see engine/input/scripted_input.h)\n"
         "  --record FILE            write every tap and key of the run to FILE\n"
         "  --replay FILE            play a file written by --record\n"
         "  --autoplay               let the bot play: it aims for the best grade of every stage\n"
         "  --skill S                the bot's hands: 0 < S <= 1, 1 taps perfectly, lower taps late or early\n"
         "  --audio                  open the sound device even headless (SDL_AUDIODRIVER picks it)\n"
         "  --screenshot FILE        save a PNG: the bot's first result panel, otherwise the last frame\n"
         "  --lang CODE              the language of the texts (e.g. en, ko)\n"
         "  --remote-config FILE|URL read the remote settings from a file or an http(s) address\n"
         "  --ad-network FILE        the simulated ad network's fill, latency and failures (JSON)\n"
         "  --demo-interstitial S    show one interstitial after S real seconds (to see the overlay)\n"
         "  --ad-overlay             headless too, ads show on the overlay and wait for its close\n"
         "  --services FILE          the games service, reminders and sharing stand-ins' settings (JSON)\n"
         "  --version                print the version and exit\n"
         "  -h, --help               print this help and exit\n";
}

std::string VersionText() { return std::string("quorl ") + QUORL_VERSION; }

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like and moves `i` past it, so the loop doesn't
    // read it again as a flag. That is how the "-3" of `--frames -3` reaches the range check.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // The flag's value as a number that `valid` accepts; else `message`
    // (unless a missing value has already said why).
    auto number = [&](auto& out, auto valid, const char* message) {
      // `out` is written before `valid` judges it, so a refused number can remain there. Branches
      // with a range therefore parse into a local and copy it to the options only on success.
      std::string v;
      if (value(v) && ParseNumber(v, out) && valid(out)) return true;
      // Relies on `error` being empty when parsing starts, as it is in Main; text already there
      // would hide this message.
      if (error.empty()) error = message;
      return false;
    };
    // The word is a command only as the first argument; anywhere else it ends up as an unknown
    // option.
    if (i == 0 && a == "validate") {
      o.validate = true;
      // rfind with position 0 is a prefix test: in `validate --headless` the second word stays a
      // flag and the default folder is kept.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.validateDir = args[++i];
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--splash") {
      o.splash = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--audio") {
      o.audio = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--frames") {
      int64_t n = 0;
      if (!number(
              n, [](int64_t x) { return x >= 0; }, "--frames needs a count"))
        return false;
      o.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      // A "nan" parses as a number but fails this comparison, as it fails every ordered one.
      if (!number(
              s, [](double x) { return x >= 0; }, "--seconds needs a number"))
        return false;
      o.seconds = s;
    } else if (a == "--fixed-dt") {
      float dt = 0;
      if (!number(
              dt, [](float x) { return x > 0 && x <= 1; }, "--fixed-dt needs a step in (0, 1] seconds"))
        return false;
      o.fixedDt = dt;
    } else if (a == "--seed") {
      // The seed is unsigned, so "-1" already fails in from_chars and each value that parses is
      // acceptable.
      if (!number(
              o.seed, [](auto) { return true; }, "--seed needs a number"))
        return false;
      // Tells an explicit `--seed 0` from the default seed, which is 0 too.
      o.seedGiven = true;
    } else if (a == "--skill") {
      float skill = 0;
      if (!number(
              skill, [](float x) { return x > 0 && x <= 1; }, "--skill needs a skill in (0, 1]"))
        return false;
      o.skill = skill;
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
    } else if (a == "--ad-overlay") {
      o.adOverlay = true;
    } else if (a == "--services") {
      if (!value(o.services)) return false;
    } else if (a == "--demo-interstitial") {
      float at = 0;
      if (!number(
              at, [](float x) { return x >= 0; }, "--demo-interstitial needs seconds"))
        return false;
      o.demoInterstitial = at;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  // Tests whether each flag was given, not its value, so `--frames 0 --seconds 2` is refused as
  // well. Waiting until the loop is done makes the order of the two irrelevant.
  if (o.frames && o.seconds) {
    error = "--frames and --seconds both say when to stop; give one";
    return false;
  }
  return true;
}

bool CheckFiles(const Options& o, std::string& error) {
  // Holds a reference into the Options, not a copy, so an entry must not outlive `o`; here it
  // lives only for the loop.
  struct File {
    const std::string& path;
    const char* flag;
    bool write;
  };
  for (const File& f : {File{o.script, "--script", false}, File{o.replay, "--replay", false},
                        File{o.record, "--record", true}, File{o.screenshot, "--screenshot", true}}) {
    // An empty path means there is nothing to check, which is the case for a flag that wasn't
    // given.
    if (f.path.empty()) continue;
    if (f.write ? Writable(f.path) : Readable(f.path)) continue;
    error = std::string(f.flag) + ": cannot " + (f.write ? "write " : "read ") + f.path;
    return false;
  }
  return true;
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  std::string error;
  if (!ParseOptions(args, options, error)) {
    err << "quorl: " << error << " (quorl --help lists the options)\n";
    return 1;
  }
  // Tested before version, so help wins when both are given.
  if (options.help) {
    out << UsageText();
    return 0;
  }
  if (options.version) {
    out << VersionText() << "\n";
    return 0;
  }
  if (!options.validate && !CheckFiles(options, error)) {
    err << "quorl: " << error << "\n";
    return 1;
  }
  // Pushes out whatever the caller had buffered in `out`, so it can't land behind output written
  // by other means once the run has begun.
  out.flush();
  return Run(options);
}

}  // namespace quorl::app
