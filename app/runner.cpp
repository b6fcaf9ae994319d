#include "app/runner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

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

RunPlan PlanRun(const Options& options, const RunHost& host) {
  RunPlan plan;
  plan.headless = options.headless;
  if (!plan.headless && !host.display && !DisplayAvailable()) {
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

void StartLog(const RunPlan& plan, const RunHost& host) {
  std::error_code ec;
  std::filesystem::create_directories(plan.config.dataDir, ec);
  const std::string logDir = host.logDir.empty() ? plan.config.dataDir : host.logDir;
  if (logDir != plan.config.dataDir) std::filesystem::create_directories(logDir, ec);
  engine::Log::SetFile((std::filesystem::path(logDir) / "quorl.log").string());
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

// ---- RunSession ----

// Declared in the order of set-up: torn down in reverse, the bot first and
// the engine after the SDK and services that hold on to it.
struct RunSession::State {
  enum class Phase { Splash, Game };

  engine::ComponentRegistry registry;
  RunPlan plan;
  Options options;
  std::optional<engine::Engine> engine;
  engine::Renderer* renderer = nullptr;
  std::optional<PublisherSdk> publisherSdk;
  std::optional<EngageSetup> engage;
  std::optional<StageReport> report;
  std::unique_ptr<Autoplay> bot;
  Phase phase = Phase::Game;
  int64_t frame = 0;  // frames of the game phase played
  engine::FrameClock clock;
  int exitCode = -1;  // set when the splash ended the run
};

RunSession::RunSession(std::unique_ptr<State> state) : s_(std::move(state)) {}
RunSession::~RunSession() = default;

std::unique_ptr<RunSession> RunSession::Start(const Options& options, const RunHost& host, int& exitCode) {
  exitCode = 1;
  auto s = std::make_unique<State>();
  RegisterEverything(s->registry);
  s->options = options;
  s->plan = PlanRun(options, host);
  const RunPlan& plan = s->plan;
  StartLog(plan, host);
  engine::Engine& engine = s->engine.emplace(plan.config);
  NoteRunStart(engine);
  engine::SystemsOptions systems = ChooseSystems(options, plan);
  if (host.adjustSystems) host.adjustSystems(systems);
  s->renderer = &engine::InstallSystems(engine, systems);
  engine::Assets::Install(engine, plan.assetsDir, s->registry);
  // Links reach the desktop's browser only from a player's window session.
  engine::UrlOpener::Of(engine).SetHandToDesktop(!plan.headless && !options.autoplay);
  // The splash's three seconds take over the wait for the remote settings.
  const bool splash = (!plan.headless && host.splash) || options.splash;
  InstallRemoteSettings(engine, options.remoteConfig, plan.config.dataDir, splash ? 0.0 : 2.0);
  s->publisherSdk.emplace(engine, options.adNetwork, options.lang, plan.headless && !options.adOverlay,
                          options.demoInterstitial);
  s->engage.emplace(engine, options.services, plan.headless);
  std::unique_ptr<RunSession> session(new RunSession(std::move(s)));
  if (splash) {
    if (!LoadSplashScene(engine, session->s_->registry)) return nullptr;
    session->s_->phase = State::Phase::Splash;
  } else if (!LoadGameScene(engine, session->s_->registry, plan) || !session->EnterGame()) {
    return nullptr;
  }
  // The first frame's time counts from here, not from the set-up's start.
  session->s_->clock = engine::FrameClock();
  exitCode = 0;
  return session;
}

// The run proper: its frames, scripts and records count from the game scene's first frame.
bool RunSession::EnterGame() {
  engine::Engine& engine = *s_->engine;
  CountInputFromHere(engine);
  if (!ConnectInput(engine, s_->options)) return false;
  StampRecordFromHere(engine);
  s_->report.emplace(s_->plan.headless);
  if (s_->options.autoplay) s_->bot = std::make_unique<Autoplay>(engine, s_->options.screenshot, s_->options.skill);
  s_->phase = State::Phase::Game;
  s_->frame = 0;
  s_->clock = engine::FrameClock();
  return true;
}

bool RunSession::Continues() {
  if (s_->exitCode >= 0) return false;
  engine::Engine& engine = *s_->engine;
  if (s_->phase == State::Phase::Splash) {
    bool over = engine.quitRequested();
    if (!over) {
      if (s_->plan.headless) WaitForTheReading(engine);
      over = SplashPhaseOver(engine);
    }
    if (!over) return true;
    if (!GameSceneActive(engine)) {
      s_->exitCode = engine.quitRequested() && !GameSceneFailed(engine) ? 0 : 1;
      return false;
    }
    if (!EnterGame()) {
      s_->exitCode = 1;
      return false;
    }
  }
  return (s_->plan.frameLimit < 0 || s_->frame < s_->plan.frameLimit) && !engine.quitRequested();
}

void RunSession::WaitWhilePaused() {
  if (!s_->plan.headless && s_->engine->appPaused()) s_->renderer->WaitEvents(*s_->engine, kBackgroundWait);
}

void RunSession::Frame() {
  engine::Engine& engine = *s_->engine;
  float dt = s_->plan.fixedDt;
  if (!s_->plan.headless) {
    s_->renderer->PumpEvents(engine);
    const double real = s_->clock.Lap();
    if (!s_->options.fixedDt) dt = static_cast<float>(real);
  }
  Autoplay* bot = s_->phase == State::Phase::Game ? s_->bot.get() : nullptr;
  if (bot) bot->BeforeFrame();
  engine.Tick(dt);
  if (bot) bot->AfterFrame();
  if (s_->phase == State::Phase::Game) ++s_->frame;
}

void RunSession::PaceFrame() {
  if (!s_->plan.headless) engine::FrameClock::Sleep(WindowFrameSeconds(s_->options, s_->plan) - s_->clock.SinceLap());
}

int RunSession::End() {
  if (s_->exitCode >= 0) return s_->exitCode;
  const bool saved = SaveRequestedScreenshot(*s_->renderer, s_->options, s_->bot.get());
  if (s_->bot) s_->bot->PrintSummary(*s_->report);
  std::printf("quorl: %lld frames, %.2f s game time, seed %llu, data in %s\n",
              static_cast<long long>(engine::Time::frameCount() - GameSceneFirstFrame(*s_->engine) + 1),
              static_cast<double>(engine::Time::time()), static_cast<unsigned long long>(s_->plan.config.seed),
              s_->plan.config.dataDir.c_str());
  return saved ? 0 : 1;
}

engine::Engine& RunSession::engine() { return *s_->engine; }
engine::Renderer& RunSession::renderer() { return *s_->renderer; }
Autoplay* RunSession::bot() { return s_->bot.get(); }

int Run(const Options& options) {
  if (options.validate) {
    engine::ComponentRegistry registry;
    RegisterEverything(registry);
    const int code = RunValidateWithStageOrders(options.validateDir, registry, std::cout);
    const int comingSoonProblems = CheckComingSoonLast(options.validateDir, registry, std::cout);
    return code != 0 || comingSoonProblems != 0 ? 1 : 0;
  }
  int exitCode = 0;
  const std::unique_ptr<RunSession> session = RunSession::Start(options, {}, exitCode);
  if (!session) return exitCode;
  // In a window real time drives the game (or the fixed step, paced to it);
  // while the app is in the background the loop waits for the window's events.
  while (session->Continues()) {
    session->WaitWhilePaused();
    session->Frame();
    session->PaceFrame();
  }
  return session->End();
}

}  // namespace quorl::app
