// The command line as a user meets it: help, version, and every bad flag or
// file stopped before the run with one line and exit code 1.
#include "app/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorl::app {
namespace {

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

// Calls Main in-process with string streams, so exit code and both outputs can be compared. It
// suits only command lines that end before Run, since others would start a real run.
Outcome RunMain(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = Main(args, out, err);
  return {code, out.str(), err.str()};
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
int Lines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

TEST(CommandLineTest, EveryBadFlagOrFileIsOneLineAndExitCodeOneBeforeTheRun) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorl-options-test";
  std::filesystem::create_directories(dir);
  const std::string readable = (dir / "script.txt").string();
  // The temporary stream closes at the end of the statement, so the content is on disk before a
  // case checks the file.
  std::ofstream(readable) << "tap @1 540 960\n";
  const std::string missing = (dir / "no-such-file.txt").string();
  // Opening a file doesn't create its parent folder, so this path can't be written.
  const std::string noFolder = (dir / "no-such-folder" / "out.png").string();

  struct Case {
    std::vector<std::string> args;
    std::string message;  // what the one line on stderr says
  };
  // Similar rows fail at different steps: "ten" doesn't parse, while "-3" and "nan" parse and then
  // fail the range. In the last row the replay passes its check, so the message has to come from
  // the screenshot path, which is a directory.
  const std::vector<Case> cases = {
      {{"--bogus"}, "quorl: unknown option --bogus"},
      {{"--frames"}, "quorl: --frames needs a value"},
      {{"--frames", "-3"}, "quorl: --frames needs a count"},
      {{"--frames", "ten"}, "quorl: --frames needs a count"},
      {{"--seconds", "x"}, "quorl: --seconds needs a number"},
      {{"--seconds", "nan"}, "quorl: --seconds needs a number"},
      {{"--fixed-dt", "0"}, "quorl: --fixed-dt needs a step in (0, 1] seconds"},
      {{"--fixed-dt", "2"}, "quorl: --fixed-dt needs a step in (0, 1] seconds"},
      {{"--seed", "-1"}, "quorl: --seed needs a number"},
      {{"--frames", "10", "--seconds", "2"}, "quorl: --frames and --seconds both say when to stop; give one"},
      {{"--headless", "--replay", missing}, "quorl: --replay: cannot read " + missing},
      {{"--headless", "--replay", dir.string()}, "quorl: --replay: cannot read " + dir.string()},
      {{"--headless", "--script", missing}, "quorl: --script: cannot read " + missing},
      {{"--headless", "--record", noFolder}, "quorl: --record: cannot write " + noFolder},
      {{"--headless", "--screenshot", noFolder}, "quorl: --screenshot: cannot write " + noFolder},
      {{"--headless", "--replay", readable, "--screenshot", dir.string()},
       "quorl: --screenshot: cannot write " + dir.string()},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    const Outcome o = RunMain(c.args);
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(Lines(o.err), 1) << o.err;
    // Compares only the start of the line, because Main adds a hint about --help after a parsing
    // error but not after a file error.
    EXPECT_EQ(o.err.rfind(c.message, 0), 0u) << o.err;
    EXPECT_EQ(o.out, "") << "nothing ran";
  }
  // The refused write checks must not have created anything on the way.
  EXPECT_FALSE(std::filesystem::exists(noFolder));
  std::filesystem::remove_all(dir);
}

TEST(CommandLineTest, HelpExplainsEveryFlagOnItsOwnLineAndVersionPrintsTheVersion) {
  for (const char* flag : {"--help", "-h"}) {
    SCOPED_TRACE(flag);
    const Outcome o = RunMain({flag});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.err, "");
    for (const char* f :
         {"--headless", "--frames N", "--seconds S", "--fixed-dt DT", "--seed N", "--data-dir DIR", "--assets DIR",
          "--script FILE", "--record FILE", "--replay FILE", "--autoplay", "--audio", "--screenshot FILE",
          "--lang CODE", "--remote-config FILE|URL", "--version", "--help", "validate [DIR]"}) {
      // Finds the first place the text occurs, so a flag mentioned earlier in another flag's
      // explanation would be measured there.
      const size_t at = o.out.find(f);
      ASSERT_NE(at, std::string::npos) << f;
      const size_t lineEnd = o.out.find('\n', at);
      // The distance runs from the flag's start to the end of its line: "--seed N" has 8
      // characters, so more than 16 are needed, which a bare flag can't reach.
      EXPECT_GT(lineEnd - at, std::string(f).size() + 8) << f << ": an explanation follows on its line";
    }
  }
  const Outcome v = RunMain({"--version"});
  EXPECT_EQ(v.code, 0);
  EXPECT_EQ(v.out, VersionText() + "\n");
  // The line above compares with VersionText itself, so this one pins the prefix independently.
  EXPECT_EQ(v.out.rfind("quorl ", 0), 0u);
}

// Covers both outcomes of the write check: the record file is absent and must be removed again,
// while the screenshot exists and must keep its content.
TEST(CommandLineTest, AWritableRecordOrScreenshotPathIsLeftAsItWasByTheCheck) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorl-options-check";
  std::filesystem::create_directories(dir);
  Options o;
  o.record = (dir / "run.txt").string();
  o.screenshot = (dir / "shot.png").string();
  std::ofstream(o.screenshot) << "old";
  std::string error;
  EXPECT_TRUE(CheckFiles(o, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(o.record)) << "no empty file left behind";
  std::ifstream old(o.screenshot);
  std::string content;
  old >> content;
  EXPECT_EQ(content, "old") << "an existing file is not truncated by the check";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quorl::app
