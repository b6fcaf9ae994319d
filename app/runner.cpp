#include "app/runner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/engine.h"
#include "engine/log/log.h"

namespace quorl::app {

namespace {

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// A small built-in scene until the game scene is wired in.
class Spinner : public engine::Component {
 public:
  void onFrame() override {
    transform().SetLocalEulerAngles({0, 0, transform().localEulerAngles().z + 90 * engine::Time::deltaTime()});
  }
};

}  // namespace

std::string DefaultDataDir() {
  namespace fs = std::filesystem;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "quorl").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "quorl").string();
  return "quorl-data";
}

int Run(const Options& options) {
  bool headless = options.headless;
  if (!headless && !DisplayAvailable()) {
    std::puts("quorl: no display found; running headless");
    headless = true;
  }
  engine::EngineConfig config;
  config.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  config.seed = options.seedGiven ? options.seed : 1;
  config.headless = headless;
  std::error_code ec;
  std::filesystem::create_directories(config.dataDir, ec);
  engine::Log::SetFile((std::filesystem::path(config.dataDir) / "quorl.log").string());

  engine::Engine engine(config);
  engine::Scene* scene = engine.CreateScene("Builtin");
  scene->BeginBuild();
  scene->CreateObject("Spinner")->AddComponent<Spinner>();
  scene->EndBuild();

  const float dt = options.fixedDt.value_or(1.0f / 60.0f);
  int64_t frames = options.frames.value_or(0);
  if (options.seconds) frames = static_cast<int64_t>(*options.seconds / dt + 0.5);
  if (frames == 0) frames = 60;
  for (int64_t i = 0; i < frames && !engine.quitRequested(); ++i) engine.Tick(dt);

  std::printf("quorl: %lld frames, %.2f s game time, %zu scene(s), seed %llu\n",
              static_cast<long long>(engine::Time::frameCount()), static_cast<double>(engine::Time::time()),
              engine.sceneCount(), static_cast<unsigned long long>(config.seed));
  return 0;
}

}  // namespace quorl::app
