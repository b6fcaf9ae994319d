// Wires the engine, the foundation library, the SDK and the game together.
#pragma once

#include "app/options.h"

namespace quorl::app {

int Run(const Options& options);
// The user's data folder ($XDG_DATA_HOME/quorl or ~/.local/share/quorl).
std::string DefaultDataDir();

}  // namespace quorl::app
