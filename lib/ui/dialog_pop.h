// The pop-in and pop-out shared by the modal dialogs (the quit dialog, and
// the link, rate and new-rifle dialogs to come).
//
// PopIn: stop the dialog object's tweens, set its scale to (0.7, 0), activate
//   it, tween x scale to 1 over 0.15 s and y scale to 1 over 0.3 s, sine
//   in-out on real time, and hold the game's pause with the dialog as owner.
// PopOut: stop the tweens, tween y scale to 0 over 0.2 s (sine in-out, real
//   time); when it ends, deactivate the object and release the dialog's hold.
//
// The time scale is held, never written: the pop-out releases only its own
// dialog's hold, so a pause panel (or another dialog) holding at the same
// time keeps the game paused. A pop-in kills a pending pop-out, whose
// completion then never runs. Destroying the DialogPop (its dialog going)
// releases the hold.
#pragma once

#include <functional>

#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
}

namespace Orvo::UI {

class DialogPop {
 public:
  static constexpr float kStartScaleX = 0.7f;
  static constexpr float kScaleXDuration = 0.15f;
  static constexpr float kScaleYDuration = 0.3f;
  static constexpr float kPopOutDuration = 0.2f;

  // `owner` names the hold on the time scale (the dialog itself).
  explicit DialogPop(const void* owner) : owner(owner) {}
  ~DialogPop();
  DialogPop(const DialogPop&) = delete;
  DialogPop& operator=(const DialogPop&) = delete;

  void PopIn(engine::SceneObject& dialog);
  // `onHidden` runs after the object is deactivated and the hold released.
  void PopOut(engine::SceneObject& dialog, std::function<void()> onHidden = {});
  bool IsHolding() const;

 private:
  const void* owner;
};

}  // namespace Orvo::UI
