// Two small scene loaders that let a named scene replace the current one:
// AsyncSceneTransfer when asked (the publisher's splash calls Transfer() when
// its animation ends), LazySceneStarter after `laziness` seconds of game time.
//
// Both start the engine's background load at onStart (engine/assets/
// async_scene_load.h: read and parsed on a worker, built in slices on the
// main thread, held until released). Released before the scene is built, it
// comes in as soon as it is. When it activates, the scene of the loader is
// unloaded. A name that is unsafe or names no scene file is logged at
// onStart and the current scene stays. A scene that cannot be loaded at all
// logs its errors and quits the app (with a failure the app reports as its
// exit code), so the player is never left on a splash that leads nowhere.
// Unloading the loader's scene mid-load cancels the load.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/async_scene_load.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace quorl {

// A scene load whose activation is held until Release().
class PendingSceneLoad {
 public:
  PendingSceneLoad() = default;
  ~PendingSceneLoad() { Cancel(); }
  PendingSceneLoad(const PendingSceneLoad&) = delete;
  PendingSceneLoad& operator=(const PendingSceneLoad&) = delete;

  // False (logged) when the scene file cannot be found.
  bool Begin(std::string sceneName, engine::Scene* replacing);
  // Lets the scene activate (once it is built).
  void Release();
  void Cancel();
  bool started() const { return load_ != nullptr; }
  bool released() const { return load_ && load_->allowSceneActivation(); }
  const engine::AsyncSceneLoad* load() const { return load_.get(); }

  // "scenes/<name>.scene.json"
  static std::string ScenePath(const std::string& sceneName);
  // Tests: the slice budget and a slow worker.
  engine::AsyncSceneLoad::Options options;

 private:
  std::shared_ptr<engine::AsyncSceneLoad> load_;
};

class AsyncSceneTransfer : public engine::SceneTransfer {
 public:
  std::string sceneName;  // authored

  void onStart() override;
  void onDestroy() override { async.Cancel(); }
  // Lets the loaded scene replace this one.
  void Transfer() override;

  static void Describe(engine::Fields<AsyncSceneTransfer>& f) { f("sceneName", &AsyncSceneTransfer::sceneName); }

  PendingSceneLoad async;
};

class LazySceneStarter : public engine::Component {
 public:
  std::string sceneName;  // authored
  float laziness = 0;     // seconds of game time before the switch

  void onStart() override;
  void onDestroy() override { async.Cancel(); }

  static void Describe(engine::Fields<LazySceneStarter>& f);

 private:
  engine::Routine Start();
  PendingSceneLoad async;
};

}  // namespace quorl
