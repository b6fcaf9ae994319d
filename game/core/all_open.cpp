/*
 * Writes the saved flags that mark stages as cleared and rifles as owned, one key for each record
 * the authored design counts. The two stage openers differ in the hook that fires them and share
 * one function. A missing design is logged as an error and no key is written.
 */
#include "game/core/all_open.h"

#include <fmt/format.h>

#include <string>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_object.h"
#include "game/core/rifle.h"
#include "game/core/stage.h"

namespace quorl {

namespace {

void OpenAllStages(const StageDesign* design, const engine::SceneObject* owner) {
  if (!design) {
    engine::Log::Error(fmt::format("[ AllStageOpen ] {}: no stageDesign; nothing opened", owner->name()));
    return;
  }
  const int count = design->Count();
  // Ids run from 1 up to and including count: a design of 3 stages writes clearStage1, clearStage2
  // and clearStage3.
  for (int i = 1; i <= count; ++i) engine::Prefs::SetBool("clearStage" + std::to_string(i), true);
  // Written even when the design is empty; the loop then sets nothing and this stores 0.
  engine::Prefs::SetInt("challengeStage", count);
  engine::Log::Info(fmt::format("[ AllStageOpen ] {} stages opened", count));
}

}  // namespace

void AllStageOpen::Describe(engine::Fields<AllStageOpen>& f) { f("stageDesign", &AllStageOpen::stageDesign); }
void AllStageOpen::OnCreateEditorEnv() { OpenAllStages(stageDesign, sceneObject()); }

void InternalAllStageOpen::Describe(engine::Fields<InternalAllStageOpen>& f) {
  f("stageDesign", &InternalAllStageOpen::stageDesign);
}
void InternalAllStageOpen::OnCreateInternalTestEnv() { OpenAllStages(stageDesign, sceneObject()); }

void AllGunOpen::Describe(engine::Fields<AllGunOpen>& f) { f("rifleDesign", &AllGunOpen::rifleDesign); }

void AllGunOpen::OnCreateInternalTestEnv() {
  if (!rifleDesign) {
    engine::Log::Error(fmt::format("[ AllGunOpen ] {}: no rifleDesign; nothing opened", sceneObject()->name()));
    return;
  }
  const int count = rifleDesign->Count();
  for (int i = 1; i <= count; ++i) engine::Prefs::SetBool("ownRifle" + std::to_string(i), true);
  engine::Log::Info(fmt::format("[ AllGunOpen ] {} rifles owned", count));
}

}  // namespace quorl
