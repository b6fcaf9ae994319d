// The app's remote settings and frame pacing, kept apart from the run phases.
#pragma once

#include <chrono>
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

// Window runs: sleeps what is left of the frame at the frame rate the game
// asked for (engine::Time::targetFrameRate; 0 runs unpaced).
void PaceWindowFrame(std::chrono::steady_clock::time_point frameStart);

}  // namespace quorl::app
