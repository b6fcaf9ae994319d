#include "app/runner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

#include "app/autoplay.h"
#include "app/coming_soon_check.h"
#include "app/engage_setup.h"
#include "app/publisher_sdk.h"
#include "app/registry.h"
#include "app/remote_settings_setup.h"
#include "app/splash_start.h"
#include "app/stage_report.h"
#include "app/validate_stage_orders.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/bindings/install_systems.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/log/log.h"
#include "engine/scene/fields.h"
#include "engine/services/url_opener.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

namespace quorl::app {

namespace {

constexpr const char* kGameScene = "scenes/InGame-Orvo.scene.json";
constexpr int64_t kHeadlessFrames = 600;
// How long the loop of an app in the background sleeps between looks at
// the window's events.
constexpr double kBackgroundWait = 0.25;
// The shortest frame in a window: where the display does not pace the loop
// (no vertical sync, as under a virtual X server) it still does not spin.
constexpr double kShortestWindowFrame = 1.0 / 60.0;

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

// What the options make of this run.
struct RunPlan {
  bool headless = false;
  std::string assetsDir;
  engine::EngineConfig config;
  float fixedDt = 1.0f / 60.0f;
  int64_t frameLimit = -1;  // -1: until the player quits
};

RunPlan PlanRun(const Options& options) {
  RunPlan plan;
  plan.headless = options.headless;
  if (!plan.headless && !DisplayAvailable()) {
    std::puts("quorl: no display found; running headless");
    plan.headless = true;
  }
  plan.assetsDir = AssetsDir(options);
  plan.config.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  plan.config.seed = options.seedGiven ? options.seed : 1;
  plan.config.headless = plan.headless;
  plan.fixedDt = options.fixedDt.value_or(1.0f / 60.0f);
  if (options.frames) plan.frameLimit = *options.frames;
  if (options.seconds) plan.frameLimit = static_cast<int64_t>(*options.seconds / plan.fixedDt + 0.5);
  if (plan.headless && plan.frameLimit < 0) plan.frameLimit = kHeadlessFrames;
  return plan;
}

void StartLog(const RunPlan& plan) {
  std::error_code ec;
  std::filesystem::create_directories(plan.config.dataDir, ec);
  engine::Log::SetFile((std::filesystem::path(plan.config.dataDir) / "quorl.log").string());
  if (plan.headless) engine::Log::SetStderrLevel(engine::LogLevel::Warning);
}

engine::SystemsOptions ChooseSystems(const Options& options, const RunPlan& plan) {
  engine::SystemsOptions systems;
  // Headless, the sound goes through the same channels to a back end that
  // opens no device (and keeps no audio thread to wait for at exit).
  systems.audio = plan.headless && !options.audio ? engine::AudioBackendKind::None : engine::AudioBackendKind::Sdl;
  systems.audioOptions.assetsDir = plan.assetsDir;
  systems.audioOptions.headless = plan.headless;
  if (!plan.headless) {
    systems.render.backend = engine::RenderBackend::Window;
  } else {
    // Only the frames that are saved are drawn: the screenshot asked for,
    // and the frame a share takes.
    systems.render.backend = engine::RenderBackend::Software;
    systems.render.drawEveryFrame = false;
  }
  return systems;
}

// The input script, the replay and the record; false when one fails.
bool ConnectInput(engine::Engine& engine, const Options& options) {
  auto& script = engine::InstallScriptedInput(engine);
  if (!options.script.empty() && !script.LoadFile(options.script)) return false;
  if (!options.replay.empty() && !script.LoadFile(options.replay)) return false;
  if (!options.record.empty() && !engine::InstallInputRecorder(engine).OpenFile(options.record)) return false;
  return true;
}

engine::Scene* LoadGameScene(engine::Engine& engine, const engine::ComponentRegistry& registry, const RunPlan& plan) {
  std::vector<std::string> errors;
  engine::Scene* scene = engine::LoadSceneFile(engine, registry, kGameScene, &errors);
  for (const auto& e : errors) std::fprintf(stderr, "quorl: %s\n", e.c_str());
  if (!scene) std::fprintf(stderr, "quorl: cannot load %s/%s\n", plan.assetsDir.c_str(), kGameScene);
  // The scene is built: its templates need not stay parsed.
  if (auto* assets = engine.Get<engine::Assets>()) assets->ReleaseDocuments();
  return scene;
}

// How long a window frame lasts: the fixed step when one is given, else the
// frame rate the game asked for (engine::Time::targetFrameRate), else 60 fps.
double WindowFrameSeconds(const Options& options, const RunPlan& plan) {
  if (options.fixedDt) return plan.fixedDt;
  const int rate = engine::Time::targetFrameRate();
  return rate > 0 ? 1.0 / rate : kShortestWindowFrame;
}

// The frame loop. In a window real time drives the game (or the fixed step,
// paced to it); while the app is in the background it waits for the window's
// events instead of ticking.
void PlayFrames(engine::Engine& engine, engine::Renderer& renderer, const Options& options, const RunPlan& plan,
                Autoplay* bot, const std::function<bool()>& until = {}) {
  engine::FrameClock clock;
  for (int64_t frame = 0;
       (plan.frameLimit < 0 || frame < plan.frameLimit) && !engine.quitRequested() && !(until && until()); ++frame) {
    float dt = plan.fixedDt;
    if (!plan.headless) {
      if (engine.appPaused()) {
        renderer.WaitEvents(engine, kBackgroundWait);
      } else {
        renderer.PumpEvents(engine);
      }
      const double real = clock.Lap();
      if (!options.fixedDt) dt = static_cast<float>(real);
    }
    if (bot) bot->BeforeFrame();
    engine.Tick(dt);
    if (bot) bot->AfterFrame();
    if (!plan.headless) engine::FrameClock::Sleep(WindowFrameSeconds(options, plan) - clock.SinceLap());
  }
}

// Saves the screenshot asked for; false when it could not be written.
bool SaveRequestedScreenshot(engine::Renderer& renderer, const Options& options, const Autoplay* bot) {
  if (options.screenshot.empty()) return true;
  // The bot keeps its own shot of a result panel; otherwise the last frame.
  if ((bot && bot->screenshotTaken()) || renderer.SaveScreenshot(options.screenshot)) return true;
  std::fprintf(stderr, "quorl: could not save the screenshot %s\n", options.screenshot.c_str());
  return false;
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
  if (options.validate) {
    const int code = RunValidateWithStageOrders(options.validateDir, registry, std::cout);
    const int comingSoonProblems = CheckComingSoonLast(options.validateDir, registry, std::cout);
    return code != 0 || comingSoonProblems != 0 ? 1 : 0;
  }

  const RunPlan plan = PlanRun(options);
  StartLog(plan);
  engine::Engine engine(plan.config);
  NoteRunStart(engine);
  engine::Renderer& renderer = engine::InstallSystems(engine, ChooseSystems(options, plan));
  engine::Assets::Install(engine, plan.assetsDir, registry);
  // Links reach the desktop's browser only from a player's window session.
  engine::UrlOpener::Of(engine).SetHandToDesktop(!plan.headless && !options.autoplay);
  // The splash's three seconds take over the wait for the remote settings.
  const bool splash = !plan.headless || options.splash;
  InstallRemoteSettings(engine, options.remoteConfig, plan.config.dataDir, splash ? 0.0 : 2.0);
  PublisherSdk publisherSdk(engine, options.adNetwork, options.lang, plan.headless && !options.adOverlay,
                            options.demoInterstitial);
  EngageSetup engage(engine, options.services, plan.headless);
  if (splash) {
    if (!LoadSplashScene(engine, registry)) return 1;
    // Until the game scene stands; the run's frames, scripts and records count from its first frame.
    RunPlan splashPlan = plan;
    splashPlan.frameLimit = -1;
    PlayFrames(engine, renderer, options, splashPlan, nullptr, [&engine, &plan] {
      if (plan.headless) WaitForTheReading(engine);
      return SplashPhaseOver(engine);
    });
    if (!GameSceneActive(engine)) return engine.quitRequested() && !GameSceneFailed(engine) ? 0 : 1;
  } else if (!LoadGameScene(engine, registry, plan)) {
    return 1;
  }
  CountInputFromHere(engine);
  if (!ConnectInput(engine, options)) return 1;
  StampRecordFromHere(engine);

  StageReport report(plan.headless);
  std::unique_ptr<Autoplay> bot;
  if (options.autoplay) bot = std::make_unique<Autoplay>(engine, options.screenshot, options.skill);
  PlayFrames(engine, renderer, options, plan, bot.get());

  const bool saved = SaveRequestedScreenshot(renderer, options, bot.get());
  if (bot) bot->PrintSummary(report);
  std::printf("quorl: %lld frames, %.2f s game time, seed %llu, data in %s\n",
              static_cast<long long>(engine::Time::frameCount() - GameSceneFirstFrame(engine) + 1),
              static_cast<double>(engine::Time::time()), static_cast<unsigned long long>(plan.config.seed),
              plan.config.dataDir.c_str());
  return saved ? 0 : 1;
}

}  // namespace quorl::app
