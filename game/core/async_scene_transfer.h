// Two small scene loaders that let a named scene replace the current one:
// AsyncSceneTransfer when asked (the publisher's splash calls Transfer() when
// its animation ends), LazySceneStarter after `laziness` seconds of game time.
//
// The scene is checked when loading starts (onStart) and built when its
// activation is released: scene files load in a frame here, so there is no
// background step to wait for. The replacement happens at the start of the
// next frame, so the loader's own scene is never unloaded from inside one of
// its callbacks. A missing scene file, or an engine without assets, is logged
// and the current scene stays.
#pragma once

#include <string>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace quorl {

// A scene load whose activation is held until Release().
class PendingSceneLoad {
 public:
  // False (logged) when the scene file cannot be found.
  bool Begin(std::string sceneName, engine::Scene* replacing);
  // Builds the scene and unloads the one it replaces, at the next frame.
  void Release();
  bool started() const { return started_; }
  bool released() const { return released_; }

  // "scenes/<name>.scene.json"
  static std::string ScenePath(const std::string& sceneName);

 private:
  std::string sceneName_;
  engine::Scene* replacing_ = nullptr;
  bool started_ = false;
  bool released_ = false;
};

class AsyncSceneTransfer : public engine::Component {
 public:
  std::string sceneName;  // authored

  void onStart() override;
  // Lets the loaded scene replace this one.
  void Transfer();

  static void Describe(engine::Fields<AsyncSceneTransfer>& f) { f("sceneName", &AsyncSceneTransfer::sceneName); }

 private:
  PendingSceneLoad async;
};

class LazySceneStarter : public engine::Component {
 public:
  std::string sceneName;  // authored
  float laziness = 0;     // seconds of game time before the switch

  void onStart() override;

  static void Describe(engine::Fields<LazySceneStarter>& f) {
    f("sceneName", &LazySceneStarter::sceneName)("laziness", &LazySceneStarter::laziness);
  }

 private:
  engine::Routine Start();
  PendingSceneLoad async;
};

}  // namespace quorl
