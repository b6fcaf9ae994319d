#include "app/runner.h"

#include <SDL2/SDL_timer.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/autoplay.h"
#include "app/registry.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/assets/validate.h"
#include "engine/bindings/install_systems.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/log/log.h"
#include "engine/scene/fields.h"
#include "engine/services/url_opener.h"

namespace quorl::app {

namespace {

constexpr const char* kGameScene = "scenes/InGame-Orvo.scene.json";

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

std::string AssetsDir(const Options& o) {
  if (!o.assetsDir.empty()) return o.assetsDir;
  if (std::filesystem::is_directory("assets")) return "assets";
  return QUORL_SOURCE_DIR "/assets";
}

}  // namespace

std::string DefaultDataDir() {
  namespace fs = std::filesystem;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "quorl").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "quorl").string();
  return "quorl-data";
}

int Run(const Options& options) {
  engine::ComponentRegistry registry;
  RegisterEverything(registry);

  if (options.validate) return engine::RunValidate(options.validateDir, registry, std::cout);

  bool headless = options.headless;
  if (!headless && !DisplayAvailable()) {
    std::puts("quorl: no display found; running headless");
    headless = true;
  }
  const std::string assetsDir = AssetsDir(options);

  engine::EngineConfig config;
  config.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  config.seed = options.seedGiven ? options.seed : 1;
  config.headless = headless;
  std::error_code ec;
  std::filesystem::create_directories(config.dataDir, ec);
  engine::Log::SetFile((std::filesystem::path(config.dataDir) / "quorl.log").string());
  if (headless) engine::Log::SetStderrLevel(engine::LogLevel::Warning);

  engine::Engine engine(config);
  engine::SystemsOptions systems;
  systems.audio = engine::AudioBackendKind::Sdl;
  systems.audioOptions.assetsDir = assetsDir;
  systems.audioOptions.headless = headless;
  systems.render.backend =
      headless ? (options.screenshot.empty() ? engine::RenderBackend::None : engine::RenderBackend::Software)
               : engine::RenderBackend::Window;
  engine::Renderer& renderer = engine::InstallSystems(engine, systems);
  engine::Assets::Install(engine, assetsDir, registry);
  // Links reach the desktop's browser only from a player's window session.
  engine::UrlOpener::Of(engine).SetHandToDesktop(!headless && !options.autoplay);

  auto& script = engine::InstallScriptedInput(engine);
  if (!options.script.empty() && !script.LoadFile(options.script)) return 1;
  if (!options.replay.empty() && !script.LoadFile(options.replay)) return 1;
  if (!options.record.empty() && !engine::InstallInputRecorder(engine).OpenFile(options.record)) return 1;

  std::vector<std::string> errors;
  engine::Scene* scene = engine::LoadSceneFile(engine, registry, kGameScene, &errors);
  for (const auto& e : errors) std::fprintf(stderr, "quorl: %s\n", e.c_str());
  if (!scene) {
    std::fprintf(stderr, "quorl: cannot load %s/%s\n", assetsDir.c_str(), kGameScene);
    return 1;
  }

  std::unique_ptr<Autoplay> bot;
  if (options.autoplay) bot = std::make_unique<Autoplay>(engine, headless, options.screenshot, options.skill);

  const float fixedDt = options.fixedDt.value_or(1.0f / 60.0f);
  int64_t frameLimit = -1;
  if (options.frames) frameLimit = *options.frames;
  if (options.seconds) frameLimit = static_cast<int64_t>(*options.seconds / fixedDt + 0.5);
  if (headless && frameLimit < 0) frameLimit = 600;

  uint64_t last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  for (int64_t frame = 0; (frameLimit < 0 || frame < frameLimit) && !engine.quitRequested(); ++frame) {
    float dt = fixedDt;
    if (!headless) {
      renderer.PumpEvents(engine);
      if (!options.fixedDt) {
        uint64_t now = SDL_GetPerformanceCounter();
        dt = static_cast<float>(static_cast<double>(now - last) / freq);
        last = now;
      }
    }
    if (bot) bot->BeforeFrame();
    engine.Tick(dt);
    if (bot) bot->AfterFrame();
    if (!headless && options.fixedDt) SDL_Delay(static_cast<uint32_t>(fixedDt * 1000));
  }

  if (!options.screenshot.empty()) {
    // The bot keeps its own shot of a result panel; otherwise the last frame.
    bool saved = (bot && bot->screenshotTaken()) || renderer.SaveScreenshot(options.screenshot);
    if (!saved) std::fprintf(stderr, "quorl: could not save %s\n", options.screenshot.c_str());
  }
  if (bot) bot->PrintSummary();
  std::printf("quorl: %lld frames, %.2f s game time, seed %llu, data in %s\n",
              static_cast<long long>(engine::Time::frameCount()), static_cast<double>(engine::Time::time()),
              static_cast<unsigned long long>(config.seed), config.dataDir.c_str());
  return 0;
}

}  // namespace quorl::app
