/*
 * Translates the game's stage and pause hooks into active flags on the interface groups. The one
 * piece of state carried between hooks is the delayed call named "OnDelayedPlayEnd": the end of
 * play schedules it, and a stage start or a stage-changing resume cancels it. When it fires, it
 * swaps the in-game interface for the result panel and then tells subscribers.
 */
#include "game/results/ui_flow.h"

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "game/core/stage.h"
#include "game/core/stage_saver.h"
#include "lib/util/util.h"

namespace quorl {

using Orvo::Util::Util;

void UIFlow::Describe(engine::Fields<UIFlow>& f) {
  f("LobbyUIGo", &UIFlow::LobbyUIGo)("InGameUIGo", &UIFlow::InGameUIGo)("Retry", &UIFlow::Retry)(
      "ResultUIGo", &UIFlow::ResultUIGo)("PauseUIGo", &UIFlow::PauseUIGo);
}

void UIFlow::onStart() { Init(); }

void UIFlow::Init() {
  Util::SetActive(LobbyUIGo, true);
  SetInGameUI(true);
  Util::SetActive(PauseUIGo, false);
  Util::SetActive(Retry, false);
  Util::SetActive(ResultUIGo, false);
}

void UIFlow::OnStageStart() {
  // The name must match the one given to Invoke in OnPlayEnd; otherwise the old timer would
  // survive and open the result panel over the new stage.
  CancelInvoke("OnDelayedPlayEnd");
  SetInGameUI(true);
  Util::SetActive(Retry, false);
  Util::SetActive(ResultUIGo, false);
}

void UIFlow::OnPlayEnd() {
  // The delay is looked up now, while the saved id still names the stage that was played.
  Invoke("OnDelayedPlayEnd", ResultUIShowDelay(), [this] { OnDelayedPlayEnd(); });
}

void UIFlow::OnDelayedPlayEnd() {
  SetInGameUI(false);
  Util::SetActive(ResultUIGo, true);
  Util::SetActive(Retry, false);
  // Emitted last, so subscribers find the result panel already active.
  resultUIShowStream.Emit();
}

void UIFlow::OnFail() {
  Util::SetActive(ResultUIGo, false);
  Util::SetActive(Retry, true);
}

PauseSlide* UIFlow::Slider() const {
  // Null when the pause interface, its child or the child's PauseSlide is missing; the callers
  // then show and hide the interface without a slide.
  engine::SceneObject* slider = PauseUIGo ? PauseUIGo->Find("Slider") : nullptr;
  return slider ? slider->GetComponent<PauseSlide>() : nullptr;
}

void UIFlow::OnGamePause() {
  // Activated before Show, so the panel slides inside an interface that is already on.
  Util::SetActive(PauseUIGo, true);
  if (PauseSlide* slider = Slider()) slider->Show();
}

void UIFlow::OnGameResume(bool isChangeStage) {
  // The pending result belongs to the stage left during the pause.
  if (isChangeStage) CancelInvoke("OnDelayedPlayEnd");
  // The slider calls DeactivatePauseUI once it is out; without one the
  // interface goes at once.
  if (PauseSlide* slider = Slider()) {
    slider->HideSlider();
  } else {
    DeactivatePauseUI();
  }
}

void UIFlow::DeactivatePauseUI() { Util::SetActive(PauseUIGo, false); }

// Falls back to the default of 1 second when the saver, the stage design or the record for the
// saved id is missing, so the result panel still appears.
float UIFlow::ResultUIShowDelay() const {
  const StageDesign* design = stageSaver ? stageSaver->stageDesign : nullptr;
  const Stage* current = design ? design->Get(stageSaver->SavedCurrentStageID()) : nullptr;
  if (!current) {
    engine::Log::Warningf("[ UIFlow ] no stage record for the current stage; the result shows after {} s",
                          kDefaultResultUIShowDelay);
    return kDefaultResultUIShowDelay;
  }
  return current->resultUIShowDelay;
}

void UIFlow::SetInGameUI(bool active) { Util::SetActiveAll(InGameUIGo, active); }

}  // namespace quorl
