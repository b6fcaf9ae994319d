/*
 * Drives the stage number board: finds its group and text mesh on creation, hides the group, and
 * rewrites the number whenever the stage controller reports a new target. Each number is derived
 * from the saved current stage at the moment of the call, so the new stage must be saved before
 * the board is asked to show it. A missing group, text mesh or sound player only skips its own
 * part.
 */
#include "game/core/stage_transition.h"

#include <algorithm>

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/render/text_mesh.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "lib/sound/sound_player.h"
#include "lib/util/util.h"

namespace quorl {

void StageTransition::Describe(engine::Fields<StageTransition>& f) {
  f("showOn", &StageTransition::showOn)("camMoveInCurve", &StageTransition::camMoveInCurve)(
      "camMoveOutCurve", &StageTransition::camMoveOutCurve)("camMoveCurve", &StageTransition::camMoveCurve);
}

void StageTransition::OnInject(engine::Injector& injector) {
  GameBehaviour::OnInject(injector);
  stage = injector.Resolve<StageController>();
}

void StageTransition::onCreate() {
  transitionGroup = sceneObject()->Find("TransitionGroup");
  if (!transitionGroup) engine::Log::Warning("[ StageTransition ] no child \"TransitionGroup\"");
  Hide();
  BindText();
  if (stage)
    targetChangeDisposable = stage->targetChangeAsObservable().Subscribe([this](StageTarget* t) { ResetText(t); });
}

// Without a saver the id is 0, so IsShowTime is false unless 0 itself is listed in showOn.
int StageTransition::CurrentStageID() const { return stageSaver ? stageSaver->SavedCurrentStageID() : 0; }

bool StageTransition::IsShowTime() const { return IsShowTime(CurrentStageID()); }

bool StageTransition::IsShowTime(int stageId) const {
  return std::find(showOn.begin(), showOn.end(), stageId) != showOn.end();
}

void StageTransition::Show() {
  if (transitionGroup) transitionGroup->SetActive(true);
}

void StageTransition::Hide() {
  if (transitionGroup) transitionGroup->SetActive(false);
}

// The target only serves as a signal; the number comes from the saver.
void StageTransition::ResetText(StageTarget*) { SetText(std::to_string(CurrentStageID())); }

// On arrival at stage 5 the board reads 4 until PlayAnimation switches it to 5. Call it after the
// target change has been emitted, since ResetText would put the current number back.
void StageTransition::ReadyAnimation() { SetText(std::to_string(CurrentStageID() - 1)); }

void StageTransition::PlayAnimation() {
  SetText(std::to_string(CurrentStageID()));
  if (auto* sound = Orvo::Sound::SoundPlayer::Instance()) sound->PlayOneShotEffect("stage_transition", 0);
}

}  // namespace quorl

namespace quorl {

void StageTransition::BindText() {
  engine::SceneObject* label = Orvo::Util::Util::FindDeeply(sceneObject(), "StageText");
  if (label) text = label->GetComponent<engine::TextMesh>();
  if (!text) engine::Log::Warning("[ StageTransition ] no text mesh on a descendant \"StageText\"");
}

void StageTransition::SetText(std::string value) {
  // Kept even when there is no text mesh, so Text() still reports the number.
  shownText = std::move(value);
  if (text) text->SetText(shownText);
}

}  // namespace quorl
