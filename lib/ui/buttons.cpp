/*
 * Turns pointer events into event streams, scale tweens, sprite changes and opened links. A press
 * starts a single repeat routine whose handle is shared by the down, up and disable handlers, so
 * whichever comes next can stop it. Clicks on the object buttons go through a virtual OnClick,
 * which lets the toggle change its state before the base class emits, so listeners already see the
 * new state.
 */
#include "lib/ui/buttons.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/services/url_opener.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "lib/util/util.h"

namespace Orvo::UI {

// ---- PressingButton ----

namespace {
// Float sums of the interval must not slip a repeat by one frame.
constexpr float kEpsilon = 1e-4f;
}  // namespace

void PressingButton::Describe(engine::Fields<PressingButton>& f) {
  f("target", &PressingButton::target);
  f("triggerType", &PressingButton::triggerType);
}

void PressingButton::onCreate() {
  thisTrans = GetComponent<engine::RectTransform>();
  // Without a rectangle of its own and with none authored, target stays null; the scaling is then
  // skipped but the press events still fire.
  if (!target) target = thisTrans;
}

void PressingButton::ScaleTo(float scale) {
  engine::RectTransform* rect = target.get();
  if (!rect) return;
  // Stops the previous tween first, or a quick release would leave two tweens driving the same
  // scale.
  scaleTween.Kill();
  scaleTween =
      engine::tween::Scale(rect->transform(), scale, kScaleDuration).SetEase(engine::Ease::Linear).SetUnscaled();
}

void PressingButton::OnPointerDown(const engine::PointerEventData&) {
  // Starts every press from full size, even when the last release is still growing back or the
  // button was disabled while held.
  if (engine::RectTransform* rect = target.get()) rect->transform().SetLocalScale({1, 1, 1});
  ScaleTo(kPressedScale);
  onPressing.Emit();
  Util::Util::StartRoutineSingleton(*this, triggerPress, TriggerPress());
}

engine::Routine PressingButton::TriggerPress() {
  // Deadlines from the press, not waits from the last frame: the repeats come
  // at 0.37, 0.44, ... s whatever the frame rate, without drifting later.
  const float pressedAt = engine::Time::unscaledTime();
  // The first repeat is due at 0.3 + 0.07 = 0.37 s with behindClick and at 0.07 s with constant.
  // The event at 0 s has already been sent by OnPointerDown.
  float next = (triggerType == TriggerType::behindClick ? kFirstRepeatDelay : 0) + kRepeatInterval;
  for (;;) {
    co_await engine::WaitUntil([&] { return engine::Time::unscaledTime() - pressedAt >= next - kEpsilon; });
    onPressing.Emit();
    // Advances from the deadline, not from the current time: a repeat due at 0.37 s but seen at
    // 0.40 s is still followed by one due at 0.44 s.
    next += kRepeatInterval;
  }
}

void PressingButton::OnPointerUp(const engine::PointerEventData&) {
  Util::Util::StopRoutineSingleton(*this, triggerPress);
  ScaleTo(1);
}

void PressingButton::onDisable() {
  // A button hidden while held never sees its release.
  Util::Util::StopRoutineSingleton(*this, triggerPress);
}

// ---- GOButton ----

void GOButton::OnPointerClick(const engine::PointerEventData&) { OnClick(sceneObject()); }

void GOButton::OnClick(engine::SceneObject* go) { onClick.Emit(go); }

// ---- ToggleGoButton ----

void ToggleGoButton::Describe(engine::Fields<ToggleGoButton>& f) {
  f("toggleOnStart", &ToggleGoButton::toggleOnStart);
  f("normalSprite", &ToggleGoButton::normalSprite);
  f("toggleSprite", &ToggleGoButton::toggleSprite);
}

// Either reference may be null; SetToggle writes to whichever exists.
void ToggleGoButton::onCreate() {
  sprite = GetComponent<engine::SpriteRenderer>();
  image = GetComponent<engine::Image>();
}

void ToggleGoButton::onStart() { SetToggle(toggleOnStart); }

void ToggleGoButton::OnClick(engine::SceneObject* go) {
  SetToggle(!isToggle);
  GOButton::OnClick(go);
}

// Changes state and picture without emitting onClick, so the initial state set in onStart does not
// look like a click.
void ToggleGoButton::SetToggle(bool on) {
  isToggle = on;
  const auto& shown = on ? toggleSprite : normalSprite;
  if (engine::SpriteRenderer* s = sprite.get()) s->SetSprite(shown);
  if (engine::Image* i = image.get()) i->SetSprite(shown);
}

// ---- GoLink ----

void GoLink::Describe(engine::Fields<GoLink>& f) { f("link", &GoLink::link); }

void GoLink::OnPointerClick(const engine::PointerEventData&) { OnClick(); }

void GoLink::OnClick() {
  engine::Scene* s = scene();
  if (s && s->engine()) engine::UrlOpener::Of(*s->engine()).Open(link);
}

}  // namespace Orvo::UI
