// Rewarded skips of the furthest stage reached, and the fail screen's retry.
//
// AdsSkip (on "AdsSkip", bound in the injector). At every target change (each
// preparation of a stage, retries too) it counts the tries of that stage and
// shows its button when a skip may be offered: a next stage exists, the
// current stage is the challenge stage, and "AdsSkip" is active. Showing
// slides the button from x -521 to its rest at (-237, 364) over 0.4 s, unless
// it is there already (a retry leaves it in place); a hit hides it. At the
// second retry of one stage (promotionSkipOn) the button grows into a
// promotion: a blue card whose "TooHardText" bounces for ever (four hops in
// 2 s, then 3 s still); another stage shrinks it back. All on game time.
// A granted reward logs "clearStage" + id, the "clearStage" parameter event,
// "ads_skip", "skipStage" + id and the "skipStage" parameter event; restarts
// the result screen's try countdown; raises the challenge stage and the
// current stage by one and prepares it. The skipped stage is neither cleared
// nor graded. A reward of false changes nothing.
//
// FailISShowTimeSkipButton: the same offer as a second button (never on the
// authored stageSkip), sliding from x 392 to -189 when it appears and
// bouncing 0.5 s after every third miss since then. Its reward logs no
// "clearStage" and leaves the try countdown alone.
// FailISShowTimeRetryButton: "click", then the same stage again.
//
// Every slide first kills the button's running tweens, so a button hidden and
// shown again mid-slide never runs two slides.
#pragma once

#include <string>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/reactive/reactive.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace quorl {

class InterstitialController;
class StageController;

// What both skip buttons share: the button, its slide and the skip itself.
class SkipButtonBase : public GameBehaviour {
 public:
  // Authored.
  engine::AnimationCurve showCurve;
  engine::Ref<engine::SceneObject> skipButton;
  engine::Ref<engine::RectTransform> skipButtonRectTrans;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onDestroy() override;

  // Asks for a rewarded video; bound to the button.
  void RequestSkip();
  bool IsButtonShown() const;

  static void Describe(engine::Fields<SkipButtonBase>& f);

 protected:
  virtual void OnTargetChange() = 0;
  virtual void OnReward() = 0;
  // A next stage exists and the current stage is the furthest reached.
  bool IsSkippableStage() const;
  // Kills the button's tweens, puts it at `from` and slides its x to `toX`.
  void SlideIn(engine::Vector2 from, float toX);
  void HideButton();
  // The skip's progress step: challenge and current stage + 1, then prepare.
  void AdvanceStage();
  // "ads_skip", "skipStage" + id and the "skipStage" parameter event.
  void LogSkip(int stageId) const;

  engine::Ref<StageController> stage;

 private:
  void OnRewardResult(bool rewarded);
  engine::Subscription targetChangeDisposable;
  engine::Subscription clickDisposable;
};

class AdsSkip : public SkipButtonBase {
 public:
  static inline const engine::Vector2 restPosition{-237, 364};
  static inline const engine::Vector2 slideFrom{-521, 364};
  static constexpr float slideDuration = 0.4f;
  static constexpr int promotionSkipOn = 2;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onStart() override;
  void OnPlayHit() override;

  // Slides the button in wherever it is.
  void ShowSkipButtonManually();
  int ThisStageTry() const { return thisStageTry; }
  bool IsPromoting() const { return promoting; }

  static void Describe(engine::Fields<AdsSkip>& f);

 protected:
  void OnTargetChange() override;
  void OnReward() override;

 private:
  void FindParts();
  void Show();
  void StartPromotion();
  void StopPromotion();
  void KillPromotionTweens(bool completeText);

  engine::Ref<InterstitialController> interstitialController;
  engine::Ref<engine::RectTransform> bgImageTrans;
  engine::Ref<engine::Image> bgImage;
  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::Image> skipImage;
  engine::Ref<engine::RectTransform> tooHardTextTrans;
  engine::Ref<engine::Text> tooHardText;
  int lastTryStageID = 0;
  int thisStageTry = 0;
  engine::Vector2 originTooHardTextAnchoredPosition{};
  bool promoting = false;
};

class FailISShowTimeSkipButton : public SkipButtonBase {
 public:
  static inline const engine::Vector2 slideFrom{392, 264};
  static constexpr float restX = -189;
  static constexpr float bounceDelay = 0.5f;

  // Authored: a stage on which this button is never offered.
  int stageSkip = 0;

  void OnPlayMiss() override;
  int CurrentTry() const { return currentTry; }

  static void Describe(engine::Fields<FailISShowTimeSkipButton>& f);

 protected:
  void OnTargetChange() override;
  void OnReward() override;

 private:
  void Bounce();
  int currentTry = 0;
};

class FailISShowTimeRetryButton : public engine::Component {
 public:
  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void OnClick();
  static void Describe(engine::Fields<FailISShowTimeRetryButton>&) {}

 private:
  engine::Ref<StageController> stage;
  engine::Subscription clickDisposable;
};

}  // namespace quorl
