/*
 * Slides the pause panel in and out and fades the dim behind it. Closing takes two steps: Hide()
 * only settles the rifle choice and resumes the game, and the resume then leads to HideSlider(),
 * which moves the panel. Both tweens run on unscaled time, as they have to move while the game is
 * paused.
 */
#include "game/menus/pause_slider.h"

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game.h"
#include "game/menus/selector_binder.h"
#include "game/results/ui_flow.h"
#include "lib/ui/android_ui_stacker.h"
#include "lib/util/util.h"

namespace quorl {

using Orvo::Android::AndroidUIStacker;

void PauseSlider::Describe(engine::Fields<PauseSlider>& f) {
  f("showCurve", &PauseSlider::showCurve);
  f("from", &PauseSlider::from);
  f("to", &PauseSlider::to);
  f("duration", &PauseSlider::duration);
  f("selectorBinder", &PauseSlider::selectorBinder);
}

void PauseSlider::OnInject(engine::Injector& injector) {
  uiFlow = injector.Resolve<UIFlow>();
  game = injector.Resolve<Game>();
}

void PauseSlider::onCreate() {
  thisTrans = GetComponent<engine::RectTransform>();
  engine::SceneObject* bg = sceneObject()->Find("SlideBGImage");
  bgTrans = bg ? bg->GetComponent<engine::RectTransform>() : nullptr;
  if (!thisTrans || !bgTrans)
    engine::Log::Warningf("[ PauseSlider ] \"{}\" needs a RectTransform and a child \"SlideBGImage\" with one",
                          sceneObject()->path());
}

// The old tween is killed before anything else, and its completion callback goes with it.
// Otherwise a slide-out cut short by Show() could still deactivate the interface under the
// reopened panel.
void PauseSlider::SlideTo(float x) {
  tweener.Kill();
  if (!thisTrans) return;
  tweener = engine::tween::AnchorPosX(*thisTrans, x, duration).SetUnscaled();
  // With no keys in the curve the tween keeps its default easing.
  if (!showCurve.keys().empty()) tweener.SetEase(showCurve);
}

void PauseSlider::Show() {
  if (auto* stacker = AndroidUIStacker::Instance()) stacker->Push(*this);
  if (SelectorBinder* binder = selectorBinder.get()) binder->Bind();
  SlideTo(to);
  isShowing = true;
}

// isShowing stays true here and is cleared by HideSlider(), so a Hide() before the panel was
// shown, or after it began to leave, does nothing.
void PauseSlider::Hide() {
  if (!isShowing) return;
  // Checked before Resume(), so play does not go on with a rifle that is not owned.
  if (SelectorBinder* binder = selectorBinder.get()) binder->ValidateSelection();
  if (game) game->Resume();
}

void PauseSlider::HideSlider() {
  if (auto* stacker = AndroidUIStacker::Instance()) stacker->Remove(*this);
  // Worked out on each hide from the current width: a background 791 wide gives -189 - 791 = -980.
  // The result overwrites the authored `from`.
  from = -kHiddenMargin - (bgTrans ? bgTrans->rect().width : 0);
  SlideTo(from);
  // The callback holds its own reference to the flow rather than `this`, so it does not touch the
  // slider when it runs.
  engine::Ref<UIFlow> flow = uiFlow;
  tweener.OnComplete([flow] {
    if (flow) flow->DeactivatePauseUI();
  });
  // Without a transform SlideTo() starts no tween and no completion would come, so the interface
  // is deactivated at once.
  if (!thisTrans && uiFlow) uiFlow->DeactivatePauseUI();
  isShowing = false;
}

void PauseBGButton::Describe(engine::Fields<PauseBGButton>& f) {
  f("pauseSlider", &PauseBGButton::pauseSlider);
  f("settingIcon", &PauseBGButton::settingIcon);
  f("rifleIcon", &PauseBGButton::rifleIcon);
}

void PauseBGButton::onCreate() {
  image = GetComponent<engine::Image>();
  if (image) Orvo::Util::Util::SetAlpha(*image, 0);
  if (auto* button = GetComponent<engine::Button>()) clickDisposable = button->AddListener([this] { OnClick(); });
}

void PauseBGButton::FadeTo(float alpha) {
  if (!image) return;
  // A resume soon after a pause would otherwise leave two fades writing the same alpha.
  engine::tween::Kill(image.get());
  engine::tween::FadeTo(*image, alpha, kFadeDuration).SetUnscaled();
}

void PauseBGButton::OnGamePause() { FadeTo(kShownAlpha); }

void PauseBGButton::OnGameResume(bool) {
  // The page buttons leave one icon dimmed while the panel is open; both return to full once play
  // goes on.
  for (engine::Image* icon : {settingIcon.get(), rifleIcon.get()}) {
    if (icon) Orvo::Util::Util::SetAlpha(*icon, 1);
  }
  FadeTo(0);
}

void PauseBGButton::OnClick() {
  if (pauseSlider) pauseSlider->Hide();
}

}  // namespace quorl
