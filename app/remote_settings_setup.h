// The app's remote settings, kept apart from the run phases.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace quorl::app {

// Installs the remote settings service (the data folder keeps the last good
// document). With a source (`--remote-config FILE|URL`) it starts the fetch
// and waits up to `waitSeconds` for it, so the game scene built next sees a
// completed fetch at its creation; a slower fetch still arrives later.
// Without one nothing is fetched.
void InstallRemoteSettings(engine::Engine& engine, const std::string& source, const std::string& dataDir,
                           double waitSeconds = 2.0);

}  // namespace quorl::app
