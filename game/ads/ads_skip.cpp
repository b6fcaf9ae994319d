/*
 * Offers to skip a stage in exchange for a rewarded ad and carries out the skip once the reward is
 * granted. Target changes decide whether a button is offered, a click goes through RequestSkip to
 * the ads facade, and a granted reward reaches the subclass's OnReward, which logs, advances the
 * saved stage ids and hides the button. The two skip buttons share the slide and the progress
 * step, but each counts tries in its own way. Tweens are killed by their target object, so a new
 * tween needs a target that the kill calls name. The retry button stands apart and just prepares
 * the stage again.
 */
#include "game/ads/ads_skip.h"

#include <string>

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/ads.h"
#include "game/ads/interstitial_controller.h"
#include "game/core/authored_ease.h"
#include "game/core/service_bridge.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "lib/engage/analytics.h"
#include "lib/sound/sound_player.h"

namespace quorl {

namespace {

// Maps channels from 0-255 to 0-1: Rgba(52, 105, 197, 255) gives about 0.20, 0.41, 0.77 and 1.
constexpr engine::Color Rgba(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

void LogValueEvent(const std::string& name) {
  if (auto* analytics = Orvo::Analysis::Analytics::Instance()) analytics->LogEvent(name, 1);
}

void LogStageEvent(const char* name, int stageId) {
  analytics::LogEvent(
      name, {{"StageId", stageId}, {"RemoteId", analytics::RemoteId()}, {"Retention", analytics::RetentionDay()}});
}

}  // namespace

// ---- what both skip buttons share ----

void SkipButtonBase::Describe(engine::Fields<SkipButtonBase>& f) {
  f("showCurve", &SkipButtonBase::showCurve);
  f("skipButton", &SkipButtonBase::skipButton);
  f("skipButtonRectTrans", &SkipButtonBase::skipButtonRectTrans);
}

void SkipButtonBase::OnInject(engine::Injector& injector) {
  GameBehaviour::OnInject(injector);
  stage = injector.Resolve<StageController>();
}

void SkipButtonBase::onCreate() {
  // Relies on OnInject having filled stage; without a controller no target change is heard and no
  // offer follows from one.
  if (StageController* controller = stage.get())
    targetChangeDisposable =
        controller->targetChangeAsObservable().Subscribe([this](StageTarget*) { OnTargetChange(); });
  engine::SceneObject* button = skipButton.get();
  if (engine::Button* b = button ? button->GetComponent<engine::Button>() : nullptr) {
    clickDisposable = b->AddListener([this] { RequestSkip(); });
  } else {
    engine::Log::Warningf("[ {} ] \"{}\" has no skip button with a Button; no skip is offered", TypeName(),
                          sceneObject()->path());
  }
}

void SkipButtonBase::onDestroy() {
  if (engine::RectTransform* rect = skipButtonRectTrans.get()) engine::tween::Kill(rect);
}

void SkipButtonBase::RequestSkip() {
  if (auto* ads = Orvo::Third::Ads::Instance())
    ads->ShowRewardedVideo(*this, [this](bool rewarded) { OnRewardResult(rewarded); });
}

void SkipButtonBase::OnRewardResult(bool rewarded) {
  // A refusal ends here, so the subclasses' OnReward can take the reward as granted.
  if (rewarded) OnReward();
}

bool SkipButtonBase::IsButtonShown() const {
  const engine::SceneObject* button = skipButton.get();
  // Asks for the whole hierarchy: a button that is on under a parent that is off counts as not
  // shown, and Bounce then leaves it alone.
  return button && button->activeInHierarchy();
}

bool SkipButtonBase::IsSkippableStage() const {
  const StageSaver* saver = stageSaver.get();
  // The null test has to stay first, since the later terms use saver. The challenge-stage test
  // matters to AdvanceStage, which raises both ids: replaying stage 5 with the challenge at 12
  // would otherwise move the challenge to 13.
  return saver && saver->IsExistNext() && saver->IsChallengeStage(saver->SavedCurrentStageID()) &&
         sceneObject()->activeInHierarchy();
}

void SkipButtonBase::SlideIn(engine::Vector2 from, float toX) {
  engine::RectTransform* rect = skipButtonRectTrans.get();
  if (!rect) return;
  engine::tween::Kill(rect);
  // The slide runs on the rect and Bounce's hop on its Transform, so both targets are cleared; a
  // hop left running would fight the slide over the position.
  engine::tween::Kill(&rect->transform());
  // Sets y as well, which the slide leaves alone: AdsSkip starts at (-521, 364) and moves only x,
  // to -237.
  rect->SetAnchoredPosition(from);
  Eased(engine::tween::AnchorPosX(*rect, toX, AdsSkip::slideDuration), showCurve);
}

void SkipButtonBase::HideButton() {
  if (engine::RectTransform* rect = skipButtonRectTrans.get()) {
    // Tweens end before the object is switched off, so none goes on moving a hidden button or
    // meets the next slide.
    engine::tween::Kill(rect);
    engine::tween::Kill(&rect->transform());
  }
  if (engine::SceneObject* button = skipButton.get()) button->SetActive(false);
}

void SkipButtonBase::AdvanceStage() {
  StageSaver* saver = stageSaver.get();
  if (!saver) return;
  // The challenge id goes up first, so the current id is not ahead of it even between the two
  // writes. Both must be stored before PrepareThis, which is to prepare the new stage: 12 and 12
  // become 13 and 13.
  saver->SetSavedChallengeStageID(saver->SavedChallengeStageID() + 1);
  saver->SetSavedCurrentStageID(saver->SavedCurrentStageID() + 1);
  if (StageController* controller = stage.get()) controller->PrepareThis();
}

// Callers pass the id they read before AdvanceStage; read afterwards, it would name the stage that
// follows the skipped one.
void SkipButtonBase::LogSkip(int stageId) const {
  LogValueEvent("ads_skip");
  // The id goes out in two forms: for stage 12, an event named "skipStage12" with value 1, and
  // "skipStage" with 12 as its StageId.
  LogValueEvent("skipStage" + std::to_string(stageId));
  LogStageEvent("skipStage", stageId);
}

// ---- AdsSkip ----

void AdsSkip::Describe(engine::Fields<AdsSkip>& f) { f.Base<SkipButtonBase>(); }

void AdsSkip::OnInject(engine::Injector& injector) {
  SkipButtonBase::OnInject(injector);
  interstitialController = injector.Resolve<InterstitialController>();
}

void AdsSkip::onCreate() {
  SkipButtonBase::onCreate();
  FindParts();
  if (engine::Text* text = tooHardText.get()) {
    // Changes alpha alone, keeping the authored colour, so the promotion can fade the text in from
    // invisible.
    engine::Color c = text->color();
    c.a = 0;
    text->SetColor(c);
  }
}

void AdsSkip::FindParts() {
  engine::SceneObject* root = sceneObject();
  // A part that is not found leaves its Ref empty. The promotion tests each Ref before use, so the
  // remaining parts still animate.
  const auto part = [root](const char* name) {
    engine::SceneObject* found = root->FindDeep(name);
    if (!found)
      engine::Log::Warningf("[ AdsSkip ] \"{}\" has no \"{}\"; the promotion leaves it out", root->path(), name);
    return found;
  };
  if (engine::SceneObject* bg = part("BGImage")) {
    bgImageTrans = bg->GetComponent<engine::RectTransform>();
    bgImage = bg->GetComponent<engine::Image>();
  }
  if (engine::SceneObject* icon = part("IconImage")) iconImage = icon->GetComponent<engine::Image>();
  if (engine::SceneObject* skip = part("SkipImage")) skipImage = skip->GetComponent<engine::Image>();
  if (engine::SceneObject* text = part("TooHardText")) {
    tooHardTextTrans = text->GetComponent<engine::RectTransform>();
    tooHardText = text->GetComponent<engine::Text>();
  }
}

void AdsSkip::onStart() {
  // StartPromotion puts the text back here each time, so repeated promotions do not drift from
  // wherever an earlier hop ended.
  if (engine::RectTransform* text = tooHardTextTrans.get())
    originTooHardTextAnchoredPosition = text->anchoredPosition();
}

void AdsSkip::OnTargetChange() {
  // Raised before the stage is compared, so the first preparation of a new stage is reset to 0
  // below and its retries then read 1, 2, 3.
  ++thisStageTry;
  const StageSaver* saver = stageSaver.get();
  const Stage* current = saver && saver->stageDesign ? saver->stageDesign->Get(saver->SavedCurrentStageID()) : nullptr;
  const int id = current ? current->id : 0;
  if (id != lastTryStageID) {
    lastTryStageID = id;
    thisStageTry = 0;
    StopPromotion();
  }
  // Tests for equality, so a third or later retry does not restart a promotion that is already
  // running.
  if (thisStageTry == promotionSkipOn) StartPromotion();
  if (IsSkippableStage()) {
    Show();
  } else {
    HideButton();
  }
}

void AdsSkip::Show() {
  engine::SceneObject* button = skipButton.get();
  if (!button) return;
  button->SetActive(true);
  // The comparison is exact: a button at rest stays put, while one stopped at, say, x -400 starts
  // again from -521.
  const engine::RectTransform* rect = skipButtonRectTrans.get();
  if (rect && rect->anchoredPosition() == restPosition) return;  // in place: no second slide
  SlideIn(slideFrom, restPosition.x);
}

// Bypasses both the skippable-stage test and Show's in-place test, so each call restarts the
// slide.
void AdsSkip::ShowSkipButtonManually() {
  if (engine::SceneObject* button = skipButton.get()) button->SetActive(true);
  SlideIn(slideFrom, restPosition.x);
}

void AdsSkip::OnPlayHit() { HideButton(); }

// Each tween is ended through the object it was started on: the jump on the text's Transform, the
// fade on the Text, the growth on the rect, the colours on the Images. A tween added to the
// promotion needs its target here too.
void AdsSkip::KillPromotionTweens(bool completeText) {
  if (engine::RectTransform* text = tooHardTextTrans.get()) engine::tween::Kill(&text->transform(), completeText);
  if (engine::Text* text = tooHardText.get()) engine::tween::Kill(text);
  if (engine::RectTransform* bg = bgImageTrans.get()) engine::tween::Kill(bg);
  if (engine::Image* bg = bgImage.get()) engine::tween::Kill(bg);
  if (engine::Image* icon = iconImage.get()) engine::tween::Kill(icon);
  if (engine::Image* skip = skipImage.get()) engine::tween::Kill(skip);
}

void AdsSkip::StartPromotion() {
  promoting = true;
  // A stop still under way (or a start) would fight the new tweens.
  KillPromotionTweens(true);
  // Shared by the growth, the colours and the fade, so the whole card is in place 0.8 s after the
  // start. The text's jump does not wait.
  constexpr float delay = 0.4f, duration = 0.4f;
  if (engine::RectTransform* text = tooHardTextTrans.get()) {
    text->SetAnchoredPosition(originTooHardTextAnchoredPosition);
    engine::Transform& t = text->transform();
    // The jump lands where it began, so every loop joins the last without a step. SetTarget ties
    // the sequence to the Transform, which is how KillPromotionTweens finds it.
    engine::tween::NewSequence()
        .Append(engine::tween::LocalJump(t, t.localPosition(), 20, 4, 2.0f))
        .AppendInterval(3.0f)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetTarget(&t);
  }
  // The width is 600 in both states; only the height differs, 216 here and 110 in StopPromotion.
  if (engine::RectTransform* bg = bgImageTrans.get())
    Eased(engine::tween::SizeDelta(*bg, {600, 216}, duration), showCurve).SetDelay(delay);
  if (engine::Image* bg = bgImage.get())
    Eased(engine::tween::ColorTo(*bg, Rgba(52, 105, 197, 255), duration), showCurve).SetDelay(delay);
  if (engine::Text* text = tooHardText.get()) engine::tween::FadeTo(*text, 1.0f, duration).SetDelay(delay);
  if (engine::Image* icon = iconImage.get())
    Eased(engine::tween::ColorTo(*icon, Rgba(255, 255, 255, 76), duration), showCurve).SetDelay(delay);
  if (engine::Image* skip = skipImage.get())
    Eased(engine::tween::ColorTo(*skip, Rgba(255, 255, 255, 178), duration), showCurve).SetDelay(delay);
}

// Runs at every change of stage, promoted or not, so its sizes and colours have to be the card's
// resting look. Nothing here is delayed; the card settles within 0.3 s.
void AdsSkip::StopPromotion() {
  promoting = false;
  KillPromotionTweens(true);
  if (engine::RectTransform* bg = bgImageTrans.get()) engine::tween::SizeDelta(*bg, {600, 110}, 0.2f);
  if (engine::Text* text = tooHardText.get()) engine::tween::FadeTo(*text, 0.0f, 0.2f);
  if (engine::Image* icon = iconImage.get()) engine::tween::ColorTo(*icon, Rgba(79, 63, 37, 51), 0.3f);
  if (engine::Image* skip = skipImage.get()) engine::tween::ColorTo(*skip, Rgba(79, 63, 37, 102), 0.3f);
  if (engine::Image* bg = bgImage.get()) engine::tween::ColorTo(*bg, Rgba(237, 227, 209, 255), 0.3f);
}

void AdsSkip::OnReward() {
  const StageSaver* saver = stageSaver.get();
  const int stageId = saver ? saver->SavedCurrentStageID() : 0;
  LogValueEvent("clearStage" + std::to_string(stageId));
  LogStageEvent("clearStage", stageId);
  LogSkip(stageId);
  if (InterstitialController* controller = interstitialController.get()) controller->ResetInterstitial();
  AdvanceStage();
  // Kept after AdvanceStage: should the preparation raise a target change at once, OnTargetChange
  // may show the button again, and this hide has the last word.
  HideButton();
}

// ---- FailISShowTimeSkipButton ----

void FailISShowTimeSkipButton::Describe(engine::Fields<FailISShowTimeSkipButton>& f) {
  f.Base<SkipButtonBase>();
  f("stageSkip", &FailISShowTimeSkipButton::stageSkip);
}

void FailISShowTimeSkipButton::OnTargetChange() {
  const StageSaver* saver = stageSaver.get();
  const bool showable = IsSkippableStage() && saver && saver->SavedCurrentStageID() != stageSkip;
  if (!showable) {
    HideButton();
    return;
  }
  engine::SceneObject* button = skipButton.get();
  // A button already on is left as it is, with its miss count, so misses add up across retries of
  // a stage. The count restarts only when the button appears anew.
  if (!button || button->activeSelf()) return;
  currentTry = 0;
  button->SetActive(true);
  SlideIn(slideFrom, restX);
}

void FailISShowTimeSkipButton::OnPlayMiss() {
  ++currentTry;
  if (currentTry % 3 != 0) return;
  // Drops a bounce still waiting, so at most one is pending.
  CancelInvoke("Bounce");
  Invoke("Bounce", bounceDelay, [this] { Bounce(); });
}

void FailISShowTimeSkipButton::Bounce() {
  engine::RectTransform* rect = skipButtonRectTrans.get();
  // Tested when the bounce is due, because the button may have been hidden during the 0.5 s wait.
  if (!rect || !IsButtonShown()) return;
  engine::Transform& t = rect->transform();
  // Completes an earlier hop before the position is read; otherwise the new hop would take a point
  // in mid-air as its landing place and leave the button there.
  engine::tween::Kill(&t, true);
  engine::tween::LocalJump(t, t.localPosition(), 25, 4, 1.5f);
}

void FailISShowTimeSkipButton::OnReward() {
  const StageSaver* saver = stageSaver.get();
  // Without a saver the log carries id 0 and AdvanceStage returns without a change.
  LogSkip(saver ? saver->SavedCurrentStageID() : 0);
  AdvanceStage();
  HideButton();
}

// ---- FailISShowTimeRetryButton ----

void FailISShowTimeRetryButton::OnInject(engine::Injector& injector) { stage = injector.Resolve<StageController>(); }

void FailISShowTimeRetryButton::onCreate() {
  // Listens to the Button on its own object, not to an authored reference as the skip buttons do.
  if (engine::Button* button = GetComponent<engine::Button>())
    clickDisposable = button->AddListener([this] { OnClick(); });
}

void FailISShowTimeRetryButton::OnClick() {
  if (auto* player = Orvo::Sound::SoundPlayer::Instance()) player->PlayOneShotEffect("click", 0);
  // No saved id is touched, which is why the same stage comes back. A missing sound player does
  // not hold the retry up.
  if (StageController* controller = stage.get()) controller->PrepareThis();
}

}  // namespace quorl
