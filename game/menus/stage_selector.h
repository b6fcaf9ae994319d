// The stage page of the pause panel: one reached stage at a time with its
// target picture, the grade earned on it and the holes of its clearing shot.
//
// The player browses from stage 1 up to the challenge stage (the first not
// yet cleared); a step beyond either end answers the sound "wrong". The page
// only records the choice: a resume with another stage selected plays it.
// BindControllerStage() (each time the panel opens) puts the page back on
// the saved current stage, itself kept within the stage list by the store.
//
// The next arrow is invisible (alpha 0.001) on the last stage, faint (0.164)
// on the challenge stage, else opaque; the previous arrow is invisible on
// stage 1. The arrows stay clickable. The picture's resting x is taken at
// onCreate, so a browse right after the first opening never shifts it.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/stage_selection.h"
#include "lib/ui/page_scroll.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace quorl {

class StageSaver;
class GradeSaver;

// One of a few hole pictures for a stage's clear-bullet count: pictures
// 1..moreShotIndex for that many shots, the last for more; none for a count
// of 0 or less (no record).
class ClearBulletHoleView : public engine::Component {
 public:
  // Authored.
  std::vector<engine::Ref<engine::SceneObject>> holes;
  int moreShotIndex = 3;

  void OnInject(engine::Injector& injector) override;
  void Show(int stageID);
  // The picture shown for a count, or -1 for none.
  int PictureIndex(int count) const;

  static void Describe(engine::Fields<ClearBulletHoleView>& f);

 private:
  engine::Ref<StageSaver> stageSaver;
};

class StageSelector : public StageSelection {
 public:
  static constexpr float kGradeMaxSide = 150;
  static constexpr float kStageMaxSide = 250;
  static constexpr float kHiddenAlpha = 0.001f;
  static constexpr float kUnreachedAlpha = 0.164f;

  // Authored: the grade letters S, A, B, C.
  std::vector<std::shared_ptr<const engine::Sprite>> abcd;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onEnable() override;

  int SelectedStage() const override { return selectedStage; }
  void BindControllerStage();
  void SelectPrevious();
  void SelectNext();
  void Refresh();

  static void Describe(engine::Fields<StageSelector>& f);

 private:
  void FindParts();
  void RefreshGrade();
  void RefreshTarget();
  void RefreshButtons();
  void Scroll(float offset);
  int ChallengeStage() const;
  int StageCount() const;

  int selectedStage = 1;
  float initialAnchorPosX = 0;
  engine::Ref<StageSaver> stageSaver;
  engine::Ref<GradeSaver> gradeSaver;
  engine::Ref<engine::Image> stageTargetImage;
  engine::Ref<engine::RectTransform> stageTargetImageParentTrans;
  engine::Ref<engine::RectTransform> stageTargetImageTrans;
  engine::Ref<engine::RectTransform> gradeImageTrans;
  engine::Ref<engine::Image> gradeImage;
  Orvo::UI::PageArrows arrows;
  engine::Ref<ClearBulletHoleView> clearBulletHoleView;
};

}  // namespace quorl
