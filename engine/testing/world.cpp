/*
 * Assembles a headless engine with recording audio and haptics, then lets a test play it by hand.
 * The engine ticks only inside the Step methods, each tick advancing it by the fixed dt from the
 * options. Taps, back presses and pauses are merely queued, so a test must step after them before
 * looking at results. Scene loading relies on the registry given in the options.
 */
#include "engine/testing/world.h"

#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/bindings/install_systems.h"
#include "engine/log/log.h"
#include "engine/scene/fields.h"

namespace engine::testing {

World::World(WorldOptions options) : options_(std::move(options)) {
  EngineConfig config;
  config.dataDir = options_.dataDir;
  config.seed = options_.seed;
  config.headless = true;
  engine_ = std::make_unique<Engine>(config);
  SystemsOptions systems;
  systems.audio = AudioBackendKind::Recording;
  if (!options_.assetsDir.empty()) systems.audioOptions.assetsDir = options_.assetsDir;
  systems.haptics = HapticsBackendKind::Recording;
  systems.render.backend = options_.render;
  systems.render.width = options_.width;
  systems.render.height = options_.height;
  InstallSystems(*engine_, systems);
  // The options keep a bare pointer to the registry and the load methods use it later, so it must
  // outlive this world.
  if (options_.registry) Assets::Install(*engine_, options_.assetsDir, *options_.registry);
}

World::~World() = default;

Scene* World::scene() {
  // Scenes from LoadScene and LoadSceneFile are not stored here, so this one stays separate from
  // them.
  if (!scene_) scene_ = engine_->CreateScene("World");
  return scene_;
}

void World::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Tick(options_.dt);
}

void World::StepSeconds(float seconds) {
  // Rounds up to whole frames: at 60 per second, 0.06 s is 3.6 frames and runs 4. Adding 0.999
  // instead of 1 keeps an exact multiple from costing an extra frame.
  const int frames = static_cast<int>(seconds / options_.dt + 0.999f);
  Step(frames < 1 ? 1 : frames);
}

bool World::StepUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    engine_->Tick(options_.dt);
  }
  // Checks once more so that the effect of the last tick counts.
  return pred();
}

void World::Tap(Vector2 screenPosition) {
  PlatformEvent e;
  e.kind = PlatformEvent::Kind::Tap;
  e.position = screenPosition;
  engine_->PushEvent(e);
}

void World::Back() {
  PlatformEvent e;
  e.kind = PlatformEvent::Kind::Back;
  engine_->PushEvent(e);
}

void World::AppPause(bool paused) {
  PlatformEvent e;
  e.kind = PlatformEvent::Kind::AppPause;
  e.flag = paused;
  engine_->PushEvent(e);
}

Scene* World::LoadScene(std::string_view json, std::vector<std::string>* errors) {
  if (!options_.registry) {
    Log::Error("[ World ] LoadScene needs a component registry in WorldOptions");
    return nullptr;
  }
  return engine::LoadSceneFromString(*engine_, *options_.registry, json, "test.scene.json", errors);
}

Scene* World::LoadSceneFile(const std::string& path, std::vector<std::string>* errors) {
  if (!options_.registry) {
    Log::Error("[ World ] LoadSceneFile needs a component registry in WorldOptions");
    return nullptr;
  }
  return engine::LoadSceneFile(*engine_, *options_.registry, path, errors);
}

Color World::Pixel(int x, int y) const {
  Renderer* r = engine_->Get<Renderer>();
  // Without a renderer the pixel reads as the clear colour.
  return r ? r->ReadScreenPixel({static_cast<float>(x), static_cast<float>(y)}) : Color::clear();
}

bool World::SaveScreenshot(const std::string& pngPath) {
  Renderer* r = engine_->Get<Renderer>();
  return r && r->SaveScreenshot(pngPath);
}

}  // namespace engine::testing
