/*
 * Takes a run from the splash scene to the first frame of the game scene and times the way there.
 * After LoadSplashScene, SplashPhaseOver is polled once per splash frame until it returns true;
 * GameSceneActive then tells success from a quit, a failed load or a timeout. CountInputFromHere
 * fixes the frame from which the run's input counts, and StampRecordFromHere and
 * GameSceneFirstFrame read it back. These steps share one RunOrigin kept in the engine.
 */
#include "app/splash_start.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/async_scene_load.h"
#include "engine/assets/scene_loader.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/log/log.h"
#include "engine/render/render_warmup.h"
#include "engine/render/renderer.h"
#include "publisher/splash/pellam_splash.h"

namespace quorl::app {

namespace {

constexpr const char* kSplashScene = "scenes/Splash.scene.json";

// Where the run proper starts, held by the engine.
using Clock = std::chrono::steady_clock;

// The engine owns it through Add, so each engine has its own timeline and no globals are needed.
class RunOrigin final : public engine::System {
 public:
  static RunOrigin& Of(engine::Engine& engine) {
    if (auto* o = engine.Get<RunOrigin>()) return *o;
    return *engine.Add(std::make_unique<RunOrigin>());
  }
  double Since(Clock::time_point t) const { return std::chrono::duration<double>(t - runStart).count(); }

  int64_t frame = 0;
  // Creation time stands in until NoteRunStart overwrites it.
  Clock::time_point runStart = Clock::now();
  // Empty until the first SplashPhaseOver call; lastSplashFrame means nothing before then.
  std::optional<Clock::time_point> splashStart;
  Clock::time_point lastSplashFrame;
  double firstSplashFrame = 0;  // opening the window's drawing, the first present
  double longestSplashFrame = 0;
  int longestAt = 0;
  int splashFrames = 0;
};

}  // namespace

bool LoadSplashScene(engine::Engine& engine, const engine::ComponentRegistry& registry) {
  // In a window the game scene's first frame is drawn the moment it comes
  // in: its texts, glyphs and sprites are prepared while the logo shows.
  // (Headless frames are drawn only when one is saved.)
  if (auto* renderer = engine.Get<engine::Renderer>(); renderer && renderer->backend() == engine::RenderBackend::Window)
    engine::RenderWarmup::Install(engine, *renderer);
  std::vector<std::string> errors;
  engine::Scene* scene = engine::LoadSceneFile(engine, registry, kSplashScene, &errors);
  // Errors are printed even when a scene came back; only a null scene makes the load fail.
  for (const auto& e : errors) std::fprintf(stderr, "quorl: %s\n", e.c_str());
  if (!scene) std::fprintf(stderr, "quorl: cannot load %s\n", kSplashScene);
  return scene != nullptr;
}

bool GameSceneActive(const engine::Engine& engine) {
  // Looks through every loaded scene, so the order in which they were loaded does not matter.
  for (size_t i = 0; i < engine.sceneCount(); ++i)
    if (engine.scene(i)->name() == Pellam::SplashScreen::GAME_SCENE_NAME) return true;
  return false;
}

bool GameSceneFailed(engine::Engine& engine) { return engine::SceneLoads::Of(engine).failures() > 0; }

void NoteRunStart(engine::Engine& engine) { RunOrigin::Of(engine).runStart = Clock::now(); }

bool SplashPhaseOver(engine::Engine& engine) {
  RunOrigin& origin = RunOrigin::Of(engine);
  const auto now = Clock::now();
  if (!origin.splashStart) {
    origin.splashStart = now;
    engine::Log::Info(fmt::format("[ Start ] first splash frame at {:.3f} s", origin.Since(now)));
  } else {
    // Each call measures the frame before it, so the first call can only set the start. The second
    // call finds splashFrames at 1 and stores frame 1 apart; the third finds 2 and lets frame 2
    // compete for the longest.
    const double frame = std::chrono::duration<double>(now - origin.lastSplashFrame).count();
    if (origin.splashFrames == 1) {
      origin.firstSplashFrame = frame;
    } else if (frame > origin.longestSplashFrame) {
      origin.longestSplashFrame = frame;
      origin.longestAt = origin.splashFrames;
    }
  }
  origin.lastSplashFrame = now;
  ++origin.splashFrames;
  // Tested before quit, failure and timeout, so a game scene that arrives on the last permitted
  // frame still counts as arrived and gets its log line.
  if (GameSceneActive(engine)) {
    // The last frame measured is the one the game scene came in.
    engine::Log::Info(
        fmt::format("[ Start ] the game scene came in at {:.3f} s after {} splash frames; longest frame "
                    "{:.1f} ms (frame {}), the first {:.1f} ms",
                    origin.Since(now), origin.splashFrames, origin.longestSplashFrame * 1000, origin.longestAt,
                    origin.firstSplashFrame * 1000));
    return true;
  }
  if (engine.quitRequested() || GameSceneFailed(engine)) return true;
  // The limit runs from the first splash call, not from runStart, so slow set-up before the splash
  // does not use it up.
  if (now - *origin.splashStart < std::chrono::duration<double>(kSplashWallSeconds)) {
    // Headless frames spin: leave the worker its core.
    std::this_thread::yield();
    return false;
  }
  std::fprintf(stderr, "quorl: the game scene did not come in %.0f s\n", kSplashWallSeconds);
  return true;
}

void WaitForTheReading(engine::Engine& engine) {
  // Get instead of Of: without a load system there is nothing to wait for, and none is created.
  const auto* loads = engine.Get<engine::SceneLoads>();
  if (loads && loads->reading() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CountInputFromHere(engine::Engine& engine) {
  const engine::TimeState& ts = engine.timeState();
  engine::InstallScriptedInput(engine).SetLoadOffset(ts.frameCount, ts.unscaledTime);
  RunOrigin& origin = RunOrigin::Of(engine);
  // The current frame still belongs to the splash, so with frameCount at 182 the game scene's
  // first frame is 183.
  origin.frame = ts.frameCount + 1;
  engine::Engine* e = &engine;
  // Posted instead of logged here, so the time is taken when the engine runs the callback.
  engine.Post([e] {
    const RunOrigin& o = RunOrigin::Of(*e);
    engine::Log::Info(fmt::format("[ Start ] first game frame at {:.3f} s", o.Since(Clock::now())));
  });
}

// Call after CountInputFromHere, which sets the frame read here. Subtracting 1 gives the recorder
// the same origin as the script: first frame 183 yields 182. Without a recorder nothing happens.
void StampRecordFromHere(engine::Engine& engine) {
  if (auto* recorder = engine.Get<engine::InputRecorder>()) recorder->SetOriginFrame(GameSceneFirstFrame(engine) - 1);
}

int64_t GameSceneFirstFrame(engine::Engine& engine) {
  const RunOrigin* origin = engine.Get<RunOrigin>();
  return origin ? origin->frame : 1;
}

}  // namespace quorl::app
