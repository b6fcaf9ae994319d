// A scene built in the background and held (engine/assets/
// async_scene_load.h) stands complete before it runs, often for seconds
// behind a splash. An observer installed as a system of this very type
// hears of it once its tree stands, before anything of it has run:
//
//   engine.Add(std::unique_ptr<engine::HeldSceneObserver>(new RenderWarmup(renderer)));
//
// It may do ahead the work the scene's first frame would do (the renderer
// lays out its texts), as long as it runs none of the scene's game code.
// The scene may still be dropped unrun (a cancelled load): keep Refs to its
// objects, never the Scene pointer, across frames.
#pragma once

#include "engine/engine.h"

namespace engine {

class Scene;

class HeldSceneObserver : public System {
 public:
  virtual void OnHeldSceneBuilt(Scene& scene) = 0;
};

// A component with set-up it can do while its scene is held, so that the
// scene's first frames need not (a pool making its instances):
//
//   class ObjectPool : public engine::Component, public engine::PreparedWhileHeld {
//     void PrepareWhileHeld() override { Fill(); }
//   };
//
// Called once per component (active or not), on the main thread, in the
// build's per-frame slices once the tree stands and its references resolve,
// before the documents it was built from are released. Nothing of the scene
// has run yet (no injection, onCreate or onEnable) and its build is still
// open, so whatever it builds waits for the scene's lifecycle like the rest.
// A scene loaded at once never calls it: the component must do the same work
// later by itself (at onStart or on first use).
class PreparedWhileHeld {
 public:
  virtual void PrepareWhileHeld() = 0;

 protected:
  ~PreparedWhileHeld() = default;
};

}  // namespace engine
