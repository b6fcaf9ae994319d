// The grade of each hit and the best grade per stage.
//
//   "gradeStage" + id   int, the best Grade of the stage; absent (read as
//                       999) or any value outside 0..3 means no grade
//
// At PlayHit the current target grades the hit; the grade is kept as this
// try's grade (what the result panel shows, even if the target moves on
// afterwards) and stored when it beats the stored one. Grades only improve.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"
#include "game/results/grade.h"

namespace quorl {

class StageController;

class GradeSaver : public GameBehaviour {
 public:
  static inline const std::string prefixGradeStage = "gradeStage";
  static constexpr int kNoGrade = 999;

  void OnInject(engine::Injector& injector) override;
  void OnStageStart() override;
  void OnPlayHit() override;
  void OnStageChange(const Stage* stage) override;

  // Stores `grade` for a valid stage unless the stored grade is as good.
  void SetSavedGrade(int stageID, Grade grade);
  // The stored grade; none when absent or not a grade (logged).
  std::optional<Grade> GetSavedGrade(int stageID) const;
  // The grade recorded at this stage's hit; before any hit, the current
  // target's grade now (S without a target).
  Grade GetThisTryGrade() const;
  static GradeMedal Convert(Grade grade);

  static void Describe(engine::Fields<GradeSaver>&) {}

 private:
  Grade GradeNow() const;

  engine::Ref<StageController> stage;
  std::optional<Grade> thisTryGrade;
};

}  // namespace quorl
