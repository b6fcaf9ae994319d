// The pause panel ("Slider" under the pause interface) and its dim.
//
// The flow: a corner button calls Game::Pause(); UIFlow's pause hook
// activates the pause interface and calls PauseSlider::Show(), which slides
// the panel in to `to` over `duration` (real time, eased by showCurve) and
// stacks it for the back key. A dim tap or the back key calls Hide(): the
// rifle choice is checked (an unowned one reverts), the selectors' choices
// stay, and Game::Resume() runs. UIFlow's resume hook calls HideSlider(),
// which unstacks the panel and slides it out to -189 - the width of
// "SlideBGImage"; at the end UIFlow::DeactivatePauseUI() hides the pause
// interface. Reopened during the slide-out, Show() kills the slide-out (and
// with it the deactivation) and slides back in.
//
// Each Show() rebinds the two selectors (the equipped rifle, the current
// stage) and refreshes them, also when the panel is reopened during its
// slide-out, when the binder's onEnable does not run again.
//
// The panel never touches the time scale: Game::Pause holds it.
#pragma once

#include "engine/math/curve.h"
#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "game/core/game_behaviour.h"
#include "game/results/ui_flow.h"
#include "lib/ui/showable.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace quorl {

class Game;
class SelectorBinder;

class PauseSlider : public engine::Component, public Orvo::UI::IShowable, public PauseSlide {
 public:
  static constexpr float kHiddenMargin = 189;

  // Authored.
  engine::AnimationCurve showCurve;
  float from = -980;
  float to = 0;
  float duration = 0.7f;
  // Optional: the binder whose selectors are rebound on each Show.
  engine::Ref<SelectorBinder> selectorBinder;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;

  void Show() override;
  bool IsShowing() const override { return isShowing; }
  void Hide() override;
  void HideSlider() override;

  static void Describe(engine::Fields<PauseSlider>& f);

 private:
  void SlideTo(float x);

  engine::Ref<engine::RectTransform> thisTrans;
  engine::Ref<engine::RectTransform> bgTrans;
  engine::Tween tweener;
  bool isShowing = false;
  engine::Ref<UIFlow> uiFlow;
  engine::Ref<Game> game;
};

// The dim behind the panel: fades in while paused, out on resume; a tap on
// it closes the panel.
class PauseBGButton : public GameBehaviour {
 public:
  static constexpr float kShownAlpha = 0.37f;
  static constexpr float kFadeDuration = 0.3f;

  // Authored.
  engine::Ref<PauseSlider> pauseSlider;
  engine::Ref<engine::Image> settingIcon;
  engine::Ref<engine::Image> rifleIcon;

  void onCreate() override;
  void OnGamePause() override;
  void OnGameResume(bool isChangeStage) override;
  void OnClick();

  static void Describe(engine::Fields<PauseBGButton>& f);

 private:
  void FadeTo(float alpha);

  engine::Ref<engine::Image> image;
  engine::Subscription clickDisposable;
};

}  // namespace quorl
