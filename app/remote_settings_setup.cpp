/*
 * Installs the remote settings service with an optional bounded wait for its first fetch, and
 * paces window frames by sleeping.
 */
#include "app/remote_settings_setup.h"

#include <memory>
#include <thread>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/services/remote_settings_service.h"
#include "engine/time/time.h"

namespace quorl::app {

void InstallRemoteSettings(engine::Engine& engine, const std::string& source, const std::string& dataDir,
                           double waitSeconds) {
  engine::RemoteSettingsOptions options;
  options.source = source;
  options.dataDir = dataDir;
  auto* remote = engine.Add<engine::RemoteSettings>(std::make_unique<engine::RemoteSettingsService>(engine, options));
  if (source.empty()) return;
  remote->Fetch();
  // A timeout is only logged. The runner passes 0 seconds when a splash covers the wait.
  if (!remote->WaitForFetch(waitSeconds))
    engine::Log::Info("[ RemoteSettings ] the fetch goes on while the game starts: " + source);
}

void PaceWindowFrame(std::chrono::steady_clock::time_point frameStart) {
  const int rate = engine::Time::targetFrameRate();
  if (rate <= 0) return;
  const auto frame =
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / rate));
  // At 60 fps a frame lasts about 16.7 ms: after 10 ms of work this sleeps 6.7 ms, and after 20 ms
  // it returns at once.
  std::this_thread::sleep_until(frameStart + frame);
}

}  // namespace quorl::app
