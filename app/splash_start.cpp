#include "app/splash_start.h"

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
#include "publisher/splash/pellam_splash.h"

namespace quorl::app {

namespace {

constexpr const char* kSplashScene = "scenes/Splash.scene.json";

// Where the run proper starts, held by the engine.
class RunOrigin final : public engine::System {
 public:
  int64_t frame = 0;
  std::optional<std::chrono::steady_clock::time_point> splashStart;
};

}  // namespace

bool LoadSplashScene(engine::Engine& engine, const engine::ComponentRegistry& registry) {
  std::vector<std::string> errors;
  engine::Scene* scene = engine::LoadSceneFile(engine, registry, kSplashScene, &errors);
  for (const auto& e : errors) std::fprintf(stderr, "quorl: %s\n", e.c_str());
  if (!scene) std::fprintf(stderr, "quorl: cannot load %s\n", kSplashScene);
  return scene != nullptr;
}

bool GameSceneActive(const engine::Engine& engine) {
  for (size_t i = 0; i < engine.sceneCount(); ++i)
    if (engine.scene(i)->name() == Pellam::SplashScreen::GAME_SCENE_NAME) return true;
  return false;
}

bool GameSceneFailed(engine::Engine& engine) { return engine::SceneLoads::Of(engine).failures() > 0; }

bool SplashPhaseOver(engine::Engine& engine) {
  if (GameSceneActive(engine) || engine.quitRequested() || GameSceneFailed(engine)) return true;
  RunOrigin* origin = engine.Get<RunOrigin>();
  if (!origin) origin = engine.Add(std::make_unique<RunOrigin>());
  const auto now = std::chrono::steady_clock::now();
  if (!origin->splashStart) origin->splashStart = now;
  if (now - *origin->splashStart < std::chrono::duration<double>(kSplashWallSeconds)) {
    // Headless frames spin: leave the worker its core.
    std::this_thread::yield();
    return false;
  }
  std::fprintf(stderr, "quorl: the game scene did not come in %.0f s\n", kSplashWallSeconds);
  return true;
}

void WaitForTheReading(engine::Engine& engine) {
  const auto* loads = engine.Get<engine::SceneLoads>();
  if (loads && loads->reading() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CountInputFromHere(engine::Engine& engine) {
  const engine::TimeState& ts = engine.timeState();
  if (auto* script = engine.Get<engine::ScriptedInput>()) script->SetOrigin(ts.frameCount, ts.unscaledTime);
  if (auto* recorder = engine.Get<engine::InputRecorder>()) recorder->SetOriginFrame(ts.frameCount);
  RunOrigin* origin = engine.Get<RunOrigin>();
  if (!origin) origin = engine.Add(std::make_unique<RunOrigin>());
  origin->frame = ts.frameCount + 1;
}

int64_t GameSceneFirstFrame(engine::Engine& engine) {
  const RunOrigin* origin = engine.Get<RunOrigin>();
  return origin ? origin->frame : 1;
}

}  // namespace quorl::app
