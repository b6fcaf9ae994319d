// The quit dialog the back key offers when no other dialog is open. It is
// the stacker's quit dialog (registered at onCreate), never stacked itself.
//
// Show: pop-in (the game pauses behind it); Hide: pop-out, IsShowing() false
// at once, the game resumes when the 0.2 s pop-out ends unless something
// else holds the pause. Both are idempotent. Quit asks the engine to quit
// (prefs are committed at quit); Cancel hides.
#pragma once

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "lib/ui/dialog_pop.h"
#include "lib/ui/showable.h"

namespace engine {
class Button;
}

namespace Orvo::UI {

class AndroidQuit : public engine::Component, public IShowable {
 public:
  // Authored: the dialog's object (its dim, its Quit and Cancel buttons).
  engine::Ref<engine::SceneObject> dialogGo;
  // Authored, optional: the buttons that call Quit and Cancel.
  engine::Ref<engine::Button> quitButton;
  engine::Ref<engine::Button> cancelButton;

  void onCreate() override;

  void Show() override;
  bool IsShowing() const override { return isShowing; }
  void Hide() override;
  void Quit();
  void Cancel();

  static void Describe(engine::Fields<AndroidQuit>& f);

 private:
  bool isShowing = false;
  DialogPop pop{this};
  engine::Subscription quitClick;
  engine::Subscription cancelClick;
};

}  // namespace Orvo::UI
