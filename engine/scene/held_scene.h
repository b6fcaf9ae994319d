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

}  // namespace engine
