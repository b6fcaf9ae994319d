/*
 * Shows and hides a quit confirmation and passes a confirmed quit to the engine. onCreate wires
 * the optional buttons and registers with the stacker if one exists; Show and Hide then keep
 * isShowing in step with the pop animation.
 */
#include "lib/ui/android_quit.h"

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "lib/ui/android_ui_stacker.h"

namespace Orvo::UI {

void AndroidQuit::Describe(engine::Fields<AndroidQuit>& f) {
  f("dialogGo", &AndroidQuit::dialogGo);
  f("quitButton", &AndroidQuit::quitButton);
  f("cancelButton", &AndroidQuit::cancelButton);
}

void AndroidQuit::onCreate() {
  // Only a warning: setup continues, and Show then does nothing, leaving isShowing false.
  if (!dialogGo)
    engine::Log::Warningf("[ AndroidQuit ] \"{}\" has no dialogGo; the back key cannot offer to quit",
                          sceneObject()->path());
  if (quitButton) quitClick = quitButton->AddListener([this] { Quit(); });
  if (cancelButton) cancelClick = cancelButton->AddListener([this] { Cancel(); });
  if (auto* stacker = Orvo::Android::AndroidUIStacker::Instance()) stacker->Inject(this);
}

void AndroidQuit::Show() {
  if (isShowing || !dialogGo) return;
  pop.PopIn(*dialogGo);
  isShowing = true;
}

void AndroidQuit::Hide() {
  if (!isShowing || !dialogGo) return;
  // Cleared before the pop-out starts, so a Show during the animation is accepted.
  isShowing = false;
  pop.PopOut(*dialogGo);
}

void AndroidQuit::Quit() {
  engine::Log::Infof("[ AndroidQuit ] quit");
  engine::Engine::Current().RequestQuit();
}

void AndroidQuit::Cancel() { Hide(); }

}  // namespace Orvo::UI
