/*
 * Turns pointer events into tints and into down, up and click events. A press sets pressed_; a
 * release, a disable or a loss of interactability clears it, and UpdateTint then picks the tint
 * from both flags. Taps and code share Click.
 */
#include "engine/ui/button.h"

#include "engine/scene/scene_object.h"

namespace engine {

void Button::Describe(Fields<Button>& f) {
  f("interactable", &Button::interactable_)("targetGraphic", &Button::targetGraphic_);
}

Graphic* Button::targetGraphic() const {
  if (Graphic* g = targetGraphic_.get()) return g;
  return GetComponent<Graphic>();
}

void Button::UpdateTint() {
  Graphic* g = targetGraphic();
  if (!g) return;
  g->SetStateTint(!interactable_ ? disabledTint : (pressed_ ? pressedTint : Color::white()));
}

void Button::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = false;
  UpdateTint();
}

Subscription Button::AddListener(std::function<void()> fn) { return clickStream_.Subscribe(std::move(fn)); }

void Button::Click() {
  if (interactable_ && isActiveAndEnabled()) clickStream_.Emit();
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!interactable_) return;
  pressed_ = true;
  UpdateTint();
  downStream_.Emit();
}

void Button::OnPointerUp(const PointerEventData&) {
  // A press cancelled by disabling ends here, so a down event may have no matching up.
  if (!pressed_) return;
  pressed_ = false;
  UpdateTint();
  upStream_.Emit();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::onEnable() { UpdateTint(); }

void Button::onDisable() {
  pressed_ = false;
  UpdateTint();
}

}  // namespace engine
