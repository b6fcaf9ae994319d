/*
 * Grades each hit and keeps two results: the grade of the current try in memory and the best grade
 * per stage in the preferences. The try's grade is cleared whenever a stage starts or changes, so
 * a grade never carries over into the next try. SetSavedGrade reads the stored value through
 * GetSavedGrade before it decides whether to write.
 */
#include "game/results/grade_saver.h"

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "game/targets/target_behaviour.h"

namespace quorl {

void GradeSaver::OnInject(engine::Injector& injector) {
  GameBehaviour::OnInject(injector);
  stage = injector.Resolve<StageController>();
}

void GradeSaver::OnStageStart() { thisTryGrade.reset(); }

void GradeSaver::OnStageChange(const Stage*) { thisTryGrade.reset(); }

void GradeSaver::OnPlayHit() {
  // The cast also gives null for a target that is not a TargetBehaviour.
  auto* target = dynamic_cast<TargetBehaviour*>(stage ? stage->Target() : nullptr);
  if (!target) {
    engine::Log::Warning("[ GradeSaver ] a hit without a current target is not graded");
    return;
  }
  const Grade grade = target->CalculateGrade();
  thisTryGrade = grade;
  if (stageSaver) SetSavedGrade(stageSaver->SavedCurrentStageID(), grade);
}

void GradeSaver::SetSavedGrade(int stageID, Grade grade) {
  if (!stageSaver || !stageSaver->IsValid(stageID)) return;
  const std::optional<Grade> saved = GetSavedGrade(stageID);
  // Smaller is better: a stored A (1) stays against a C (3) but gives way to an S (0). An
  // unreadable value counts as none, so any grade replaces it.
  if (saved && *saved <= grade) return;
  engine::Prefs::SetInt(prefixGradeStage + std::to_string(stageID), static_cast<int>(grade));
}

std::optional<Grade> GradeSaver::GetSavedGrade(int stageID) const {
  const std::string key = prefixGradeStage + std::to_string(stageID);
  const int value = engine::Prefs::GetInt(key, kNoGrade);
  if (value == kNoGrade) return std::nullopt;
  const std::optional<Grade> grade = GradeFromValue(value);
  if (!grade)
    engine::Log::Warningf("[ GradeSaver ] \"{}\" holds {}, which is no grade; the stage has none", key, value);
  return grade;
}

Grade GradeSaver::GetThisTryGrade() const { return thisTryGrade ? *thisTryGrade : GradeNow(); }

Grade GradeSaver::GradeNow() const {
  auto* target = dynamic_cast<TargetBehaviour*>(stage ? stage->Target() : nullptr);
  return target ? target->CalculateGrade() : Grade::S;
}

GradeMedal GradeSaver::Convert(Grade grade) {
  switch (grade) {
    case Grade::S:
    case Grade::A:
      return GradeMedal::GOLD;
    case Grade::B:
      return GradeMedal::SILVER;
    case Grade::C:
      return GradeMedal::BRONZE;
  }
  // Reached only by a value outside the four enumerators.
  return GradeMedal::BRONZE;
}

}  // namespace quorl
