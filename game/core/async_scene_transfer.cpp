#include "game/core/async_scene_transfer.h"

#include <fmt/format.h>

#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"

namespace quorl {

std::string PendingSceneLoad::ScenePath(const std::string& sceneName) { return "scenes/" + sceneName + ".scene.json"; }

bool PendingSceneLoad::Begin(std::string sceneName, engine::Scene* replacing) {
  engine::Engine& e = engine::Engine::Current();
  auto* assets = e.Get<engine::Assets>();
  if (!assets) {
    engine::Log::Error(fmt::format("[ SceneTransfer ] no assets to load \"{}\" from", sceneName));
    return false;
  }
  if (!engine::Assets::IsSafeName(sceneName) || !assets->Exists(ScenePath(sceneName))) {
    engine::Log::Error(fmt::format("[ SceneTransfer ] no scene \"{}\" ({})", sceneName, ScenePath(sceneName)));
    return false;
  }
  sceneName_ = std::move(sceneName);
  replacing_ = replacing;
  started_ = true;
  return true;
}

void PendingSceneLoad::Release() {
  if (!started_ || released_) return;
  released_ = true;
  engine::Engine& e = engine::Engine::Current();
  e.Post([&e, name = sceneName_, old = replacing_] {
    auto* assets = e.Get<engine::Assets>();
    if (!assets) return;
    std::vector<std::string> errors;
    engine::Scene* loaded = engine::LoadSceneFile(e, assets->registry(), ScenePath(name), &errors);
    for (const std::string& error : errors) engine::Log::Error(error);
    if (!loaded) return;
    // The old scene goes only once the new one stands.
    for (size_t i = 0; i < e.sceneCount(); ++i)
      if (e.scene(i) == old) {
        e.UnloadScene(old);
        break;
      }
  });
}

void AsyncSceneTransfer::onStart() { async.Begin(sceneName, scene()); }

void AsyncSceneTransfer::Transfer() { async.Release(); }

void LazySceneStarter::onStart() {
  if (async.Begin(sceneName, scene())) StartRoutine(Start());
}

engine::Routine LazySceneStarter::Start() {
  if (laziness != 0) co_await engine::WaitForSeconds(laziness);
  async.Release();
}

}  // namespace quorl
