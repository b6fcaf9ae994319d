/*
 * Calls the installers one after another; the order matters because the engine runs its systems'
 * hooks in the order they were added and removes them last-first.
 */
#include "engine/bindings/install_systems.h"

#include "engine/bindings/color_binders.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/ui_system.h"

namespace engine {

Renderer& InstallSystems(Engine& engine, const SystemsOptions& options) {
  InstallPrefs(engine);
  InstallInput(engine);
  InstallPhysics(engine);
  // InstallTweens hands back the tween engine that the binders are then added to.
  InstallColorBinders(InstallTweens(engine));
  InstallAudio(engine, options.audio, options.audioOptions);
  InstallHaptics(engine, options.haptics);
  Renderer& renderer = InstallRenderer(engine, options.render);
  InstallUI(engine);
  return renderer;
}

}  // namespace engine
