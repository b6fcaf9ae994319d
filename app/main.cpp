// quorl: plays in a window when a display is available, otherwise headless.
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"

int main(int argc, char** argv) {
  return quorl::app::Main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
