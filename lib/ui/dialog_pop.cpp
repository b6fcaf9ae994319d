/*
 * Animates a dialog object in and out while holding the game's pause under an owner pointer. PopIn
 * takes the hold, and the end of the PopOut tween or the destructor gives it back. Both animations
 * first kill the tweens on the same transform, so only the latest call decides the outcome.
 */
#include "lib/ui/dialog_pop.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"

namespace Orvo::UI {

DialogPop::~DialogPop() {
  // A dialog may be destroyed after its engine, when there is no pause left to release.
  if (engine::Engine::HasCurrent()) engine::Time::ReleasePause(owner);
}

void DialogPop::PopIn(engine::SceneObject& dialog) {
  engine::Transform& t = dialog.transform();
  engine::tween::Kill(&t);
  const engine::Vector3 scale = t.localScale();
  t.SetLocalScale({kStartScaleX, 0, scale.z});
  // Activated only after the scale is set, so the dialog never appears at its old size.
  dialog.SetActive(true);
  engine::tween::ScaleX(t, 1, kScaleXDuration).SetEase(engine::Ease::InOutSine).SetUnscaled();
  engine::tween::ScaleY(t, 1, kScaleYDuration).SetEase(engine::Ease::InOutSine).SetUnscaled();
  engine::Time::HoldPause(owner);
}

void DialogPop::PopOut(engine::SceneObject& dialog, std::function<void()> onHidden) {
  engine::Transform& t = dialog.transform();
  engine::tween::Kill(&t);
  // The completion captures this weak reference and a copy of the owner, not the DialogPop, so it
  // can run after either object is gone.
  engine::Ref<engine::SceneObject> object(&dialog);
  engine::tween::ScaleY(t, 0, kPopOutDuration)
      .SetEase(engine::Ease::InOutSine)
      .SetUnscaled()
      .OnComplete([owner = owner, object, onHidden = std::move(onHidden)] {
        if (object) object->SetActive(false);
        engine::Time::ReleasePause(owner);
        if (onHidden) onHidden();
      });
}

bool DialogPop::IsHolding() const { return engine::Time::IsPauseHeldBy(owner); }

}  // namespace Orvo::UI
