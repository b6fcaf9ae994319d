/*
 * Starts a background scene load and holds its activation until it is released. Both components
 * begin the load in onStart and name their own scene as the one to replace; one releases it on
 * Transfer(), the other from a routine after a wait. Release and Cancel do nothing when no load
 * was started.
 */
#include "game/core/async_scene_transfer.h"

#include <fmt/format.h>

#include "engine/assets/assets.h"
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
  // The name is checked first, so an unsafe one never reaches the lookup.
  if (!engine::Assets::IsSafeName(sceneName) || !assets->Exists(ScenePath(sceneName))) {
    engine::Log::Error(fmt::format("[ SceneTransfer ] no scene \"{}\" ({})", sceneName, ScenePath(sceneName)));
    return false;
  }
  engine::AsyncSceneLoad::Options o = options;
  o.replacing = replacing;
  load_ = engine::AsyncSceneLoad::Start(e, assets->registry(), ScenePath(sceneName), o);
  // Captures the engine and a copy of the name but not this, so the callback does not depend on
  // the PendingSceneLoad still existing.
  load_->OnDone([&e, sceneName](engine::AsyncSceneLoad& load) {
    if (load.state() != engine::AsyncSceneLoad::State::Failed) return;
    engine::Log::Error(fmt::format("[ SceneTransfer ] \"{}\" did not load; quitting", sceneName));
    e.RequestQuit();
  });
  return true;
}

void PendingSceneLoad::Release() {
  if (load_) load_->SetAllowSceneActivation(true);
}

void PendingSceneLoad::Cancel() {
  if (load_) load_->Cancel();
}

void AsyncSceneTransfer::onStart() { async.Begin(sceneName, scene()); }

void AsyncSceneTransfer::Transfer() { async.Release(); }

void LazySceneStarter::Describe(engine::Fields<LazySceneStarter>& f) {
  f("sceneName", &LazySceneStarter::sceneName);
  f("laziness", &LazySceneStarter::laziness);
}

void LazySceneStarter::onStart() {
  if (async.Begin(sceneName, scene())) StartRoutine(Start());
}

engine::Routine LazySceneStarter::Start() {
  // A laziness of 0 skips the wait, and the load is released as soon as the routine runs.
  if (laziness != 0) co_await engine::WaitForSeconds(laziness);
  async.Release();
}

}  // namespace quorl
