/*
 * Decides when to show the one-time prompts and when to report achievements, from the player's
 * stage progress. Prompts are considered at a stage start and shown after a delay, with a stored
 * flag against repeats. Achievements follow the result screen: its completion event starts a
 * routine that waits for the end of the frame and then matches the stage's alias with the authored
 * list.
 */
#include "game/results/engage_callers.h"

#include "engine/inject/injector.h"
#include "engine/prefs/prefs.h"
#include "game/core/stage_saver.h"
#include "game/results/next_or_coming_soon.h"
#include "lib/engage/link_dialogs.h"
#include "lib/engage/socials.h"

namespace quorl {

// -1 stands for no store or design; OnStageStart() turns away anything below 1.
int SpecialStagePromptCaller::LookUpStage(StageAlias alias) const {
  return stageSaver && stageSaver->stageDesign ? stageSaver->stageDesign->IDOf(alias) : -1;
}

void SpecialStagePromptCaller::OnStageStart() {
  if (!stageSaver || SpecialStage() < 1) return;
  const int current = stageSaver->SavedCurrentStageID();
  const int furthest = stageSaver->SavedChallengeStageID();
  // The prompt belongs to the first arrival at the stage after the special one. With special stage
  // 10 it comes at the start of 11 while 11 is also the furthest; replaying 11 with the furthest
  // at 15 shows nothing.
  if (current != SpecialStage() + 1 || current != furthest) return;
  if (engine::Prefs::GetInt(FlagKey(), 0) == 1) return;
  Invoke("ShowStep", showDelay, [this] { ShowStep(); });
}

void SpecialStagePromptCaller::ShowStep() {
  if (Orvo::UI::IShowable* dialog = Dialog()) dialog->Show();
  // Set when the step runs, not when it is scheduled, so a prompt whose delay never ran out can
  // come at a later start. It is set even if there was no dialog to show.
  engine::Prefs::SetInt(FlagKey(), 1);
}

void RateUsCaller::onCreate() {
  rateUs = GetComponent<Orvo::Encourage::RateUs>();
  stageRate = LookUpStage(StageAlias::RATE);
}

Orvo::UI::IShowable* RateUsCaller::Dialog() const { return rateUs.get(); }

void YoutubeSubscribeCaller::onCreate() {
  linkDialog = GetComponent<Orvo::Encourage::LinkDialog>();
  stageYoutube = LookUpStage(StageAlias::YOUTUBE);
}

Orvo::UI::IShowable* YoutubeSubscribeCaller::Dialog() const { return linkDialog.get(); }

void AchievementReporter::Achievement::Describe(engine::Fields<Achievement>& f) {
  f("name", &Achievement::name);
  f("alias", &Achievement::alias);
}

void AchievementReporter::Describe(engine::Fields<AchievementReporter>& f) {
  f("report", &AchievementReporter::report);
}

void AchievementReporter::OnInject(engine::Injector& injector) {
  // The override replaces the base's injection, which would not run without this call.
  GameBehaviour::OnInject(injector);
  nextOrComingSoon = injector.Resolve<NextOrComingSoon>();
}

void AchievementReporter::onCreate() {
  if (!nextOrComingSoon) return;
  resultShown = nextOrComingSoon->resultUIShowCompleteAsObservable().Subscribe([this](const auto&...) {
    // The stage id is read when the event fires and handed to the routine, so a change of the
    // current stage before the frame ends does not alter which stage is reported.
    if (stageSaver) StartRoutine(ReportAtEndOfFrame(stageSaver->SavedCurrentStageID()));
  });
}

engine::Routine AchievementReporter::ReportAtEndOfFrame(int stageID) {
  co_await engine::EndOfFrame();
  ReportIfCleared(stageID);
}

void AchievementReporter::ReportIfCleared(int stageID) {
  // The result screen alone is not proof of a clear, so the store is asked about this stage.
  if (!stageSaver || !stageSaver->stageDesign || !stageSaver->IsClearStage(stageID)) return;
  const Stage* stage = stageSaver->stageDesign->Get(stageID);
  if (!stage || stage->alias == StageAlias::NONE) return;
  for (const Achievement& entry : report)
    if (entry.alias == stage->alias) {
      if (auto* socials = Orvo::Third::Socials::Instance()) socials->ReportAchievement(entry.name, 100);
      // Stops at the first entry with the alias; a second one with the same alias is never
      // reported.
      return;
    }
}

}  // namespace quorl
