// A headless game world for tests: an engine with every system installed,
// stepped with a fixed delta, driven by scripted taps, read back through log
// lines, prefs and rendered pixels.
//
//   engine::testing::World world;
//   world.LoadScene(R"({"objects": [...]})", registry);
//   world.Tap({540, 960});
//   world.Step(3);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/math/math.h"
#include "engine/render/renderer.h"

namespace engine {
class ComponentRegistry;
}

namespace engine::testing {

struct WorldOptions {
  std::string dataDir;  // "" keeps prefs in memory
  uint64_t seed = 1;
  float dt = 1.0f / 60.0f;
  // Software draws into a surface that Pixel() and SaveScreenshot() read.
  RenderBackend render = RenderBackend::None;
  int width = 540;
  int height = 960;
  std::string assetsDir;                        // "" = no asset files, only sources added in code
  const ComponentRegistry* registry = nullptr;  // for LoadScene and the assets
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Engine& engine() { return *engine_; }
  // A scene for objects built in code (created on first use).
  Scene* scene();

  void Step(int frames = 1);
  // Steps whole frames until at least this much game-loop (unscaled) time passed.
  void StepSeconds(float seconds);
  // Steps until pred() holds or the frame budget runs out; true when it held.
  bool StepUntil(const std::function<bool()>& pred, int maxFrames = 600);

  // Scripted input, handled at step 2 of the next frame. Screen pixels of the
  // 1080 x 1920 logical screen, origin bottom-left.
  void Tap(Vector2 screenPosition);
  void Back();
  void AppPause(bool paused);

  // Loads a scene document (see engine/assets/scene_loader.h).
  Scene* LoadScene(std::string_view json, std::vector<std::string>* errors = nullptr);
  Scene* LoadSceneFile(const std::string& path, std::vector<std::string>* errors = nullptr);

  // The software frame (needs render = Software).
  Color Pixel(int x, int y) const;
  bool SaveScreenshot(const std::string& pngPath);

  float dt() const { return options_.dt; }

 private:
  WorldOptions options_;
  std::unique_ptr<Engine> engine_;
  Scene* scene_ = nullptr;
};

}  // namespace engine::testing
