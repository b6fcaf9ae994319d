// The loading overlay, a scene singleton (Loading::Instance()). Show(during)
// shows its content; with a duration other than 0 it hides again after that
// many seconds of real time, and a newer Show replaces the pending hide:
// Show(0) cancels it, so the overlay stays until Hide(). Hide() cancels a
// pending hide and hides the overlay.
//
// A Loading made on demand (no authored one in the scene) has no content: it
// logs once and does nothing.
#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "lib/persistence/singleton.h"

namespace Orvo::UI {

class Loading : public Pattern::Singleton<Loading> {
 public:
  // Authored.
  engine::Ref<engine::SceneObject> content;

  void Show(float during = 0);
  void Hide();
  bool IsShowing() const;

  static void Describe(engine::Fields<Loading>& f);

 private:
  bool HasContent();
  void HideContent();
  engine::Routine HideAfter(float seconds);

  engine::RoutineHandle hide;
  bool reportedNoContent = false;
};

}  // namespace Orvo::UI
