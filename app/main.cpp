// quorl: plays in a window when a display is available, otherwise headless.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  quorl::app::Options options;
  std::string error;
  if (!quorl::app::ParseOptions(args, options, error)) {
    std::fprintf(stderr, "quorl: %s\n%s", error.c_str(), quorl::app::UsageText());
    return 2;
  }
  if (options.help) {
    std::fputs(quorl::app::UsageText(), stdout);
    return 0;
  }
  return quorl::app::Run(options);
}
