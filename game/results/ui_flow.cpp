#include "game/results/ui_flow.h"

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "game/core/stage.h"
#include "game/core/stage_saver.h"

#if __has_include("game/menus/pause_slider.h")
#include "game/menus/pause_slider.h"
#define QUORL_HAS_PAUSE_SLIDER 1
#endif

namespace quorl {

namespace {
void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
  if (engine::SceneObject* obj = o.get()) obj->SetActive(active);
}
}  // namespace

void UIFlow::Describe(engine::Fields<UIFlow>& f) {
  f("LobbyUIGo", &UIFlow::LobbyUIGo)("InGameUIGo", &UIFlow::InGameUIGo)("Retry", &UIFlow::Retry)(
      "ResultUIGo", &UIFlow::ResultUIGo)("PauseUIGo", &UIFlow::PauseUIGo);
}

void UIFlow::onCreate() {
  GameBehaviour::onCreate();
#ifdef QUORL_HAS_PAUSE_SLIDER
  if (engine::SceneObject* pause = PauseUIGo.get())
    if (engine::SceneObject* s = pause->Find("Slider")) slider = s->GetComponent<PauseSlider>();
#endif
}

void UIFlow::onStart() { Init(); }

void UIFlow::Init() {
  SetActive(LobbyUIGo, true);
  SetInGameUI(true);
  SetActive(PauseUIGo, false);
  SetActive(Retry, false);
  SetActive(ResultUIGo, false);
}

void UIFlow::OnStageStart() {
  CancelInvoke("OnDelayedPlayEnd");
  SetInGameUI(true);
  SetActive(Retry, false);
  SetActive(ResultUIGo, false);
}

void UIFlow::OnPlayEnd() {
  Invoke("OnDelayedPlayEnd", ResultUIShowDelay(), [this] { OnDelayedPlayEnd(); });
}

void UIFlow::OnDelayedPlayEnd() {
  SetInGameUI(false);
  SetActive(ResultUIGo, true);
  SetActive(Retry, false);
  resultUIShowStream.Emit();
}

void UIFlow::OnFail() {
  SetActive(ResultUIGo, false);
  SetActive(Retry, true);
}

void UIFlow::OnGamePause() {
  SetActive(PauseUIGo, true);
#ifdef QUORL_HAS_PAUSE_SLIDER
  if (auto* s = dynamic_cast<PauseSlider*>(slider.get())) s->Show();
#endif
}

void UIFlow::OnGameResume(bool isChangeStage) {
  // The pending result belongs to the stage left during the pause.
  if (isChangeStage) CancelInvoke("OnDelayedPlayEnd");
#ifdef QUORL_HAS_PAUSE_SLIDER
  if (auto* s = dynamic_cast<PauseSlider*>(slider.get())) {
    s->HideSlider();
    return;
  }
#endif
  // Without a slider to slide out, the panel goes at once.
  DeactivatePauseUI();
}

void UIFlow::DeactivatePauseUI() { SetActive(PauseUIGo, false); }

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

void UIFlow::SetInGameUI(bool active) {
  for (const auto& o : InGameUIGo) SetActive(o, active);
}

}  // namespace quorl
