/*
 * Lets the player browse the reached stages and draws the selected one. selectedStage is the state
 * everything hangs on: the arrows and BindControllerStage() change it, and Refresh() brings grade,
 * picture, holes and arrows in line with it. Progress and grades are read from the two savers on
 * each refresh and nothing is written back to them.
 */
#include "game/menus/stage_selector.h"

#include <algorithm>

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/stage.h"
#include "game/core/stage_saver.h"
#include "game/results/grade_saver.h"
#include "lib/sound/sound_player.h"
#include "lib/util/util.h"

namespace quorl {

using Orvo::Util::Util;

namespace {

void PlayEffect(const char* id) {
  if (auto* player = Orvo::Sound::SoundPlayer::Instance()) player->PlayOneShotEffect(id, 0);
}

}  // namespace

void ClearBulletHoleView::Describe(engine::Fields<ClearBulletHoleView>& f) {
  f("holes", &ClearBulletHoleView::holes);
  f("moreShotIndex", &ClearBulletHoleView::moreShotIndex);
}

void ClearBulletHoleView::OnInject(engine::Injector& injector) { stageSaver = injector.Resolve<StageSaver>(); }

// Turns a 1-based count into a 0-based index with two caps. With four pictures and moreShotIndex
// 3, counts 1, 2 and 3 give 0, 1 and 2, while 4 and 10 both give 3. If only two pictures are
// authored, the cap `last` is 1, so the index stays inside the list.
int ClearBulletHoleView::PictureIndex(int count) const {
  if (count <= 0 || holes.empty()) return -1;
  const int last = static_cast<int>(holes.size()) - 1;
  return std::min({moreShotIndex, count - 1, last});
}

void ClearBulletHoleView::Show(int stageID) {
  const int count = stageSaver ? stageSaver->GetClearBulletNumber(stageID) : 0;
  // All pictures go off first, so none is left from the stage shown before and a stage without a
  // record shows none.
  Util::SetActiveAll(holes, false);
  const int index = PictureIndex(count);
  if (index >= 0) Util::SetActive(holes[static_cast<size_t>(index)], true);
}

void StageSelector::Describe(engine::Fields<StageSelector>& f) { f("abcd", &StageSelector::abcd); }

void StageSelector::OnInject(engine::Injector& injector) {
  stageSaver = injector.Resolve<StageSaver>();
  gradeSaver = injector.Resolve<GradeSaver>();
}

void StageSelector::onCreate() {
  FindParts();
  // Read before any scroll can have moved the holder; a value taken in the middle of a scroll
  // would become the new resting place.
  if (stageTargetImageParentTrans) initialAnchorPosX = stageTargetImageParentTrans->anchoredPosition().x;
  if (stageSaver) selectedStage = stageSaver->SavedCurrentStageID();
}

void StageSelector::FindParts() {
  engine::SceneObject* root = sceneObject();
  engine::SceneObject* stageImage = Util::FindDeeply(root, "StageImage");
  stageTargetImage = stageImage ? stageImage->GetComponent<engine::Image>() : nullptr;
  stageTargetImageTrans = stageImage ? stageImage->GetComponent<engine::RectTransform>() : nullptr;
  // The picture's parent is what scrolls, so the picture's own transform stays free for the size
  // and pivot set in RefreshTarget().
  engine::SceneObject* holder = stageImage ? stageImage->parent() : nullptr;
  stageTargetImageParentTrans = holder ? holder->GetComponent<engine::RectTransform>() : nullptr;
  // Searched under the picture, not the root, so a "GradeImage" elsewhere on the page is not taken
  // by mistake.
  engine::SceneObject* grade = stageImage ? Util::FindDeeply(stageImage, "GradeImage") : nullptr;
  gradeImage = grade ? grade->GetComponent<engine::Image>() : nullptr;
  gradeImageTrans = grade ? grade->GetComponent<engine::RectTransform>() : nullptr;
  engine::SceneObject* holes = Util::FindDeeply(root, "ClearBulletHoleView");
  clearBulletHoleView = holes ? holes->GetComponent<ClearBulletHoleView>() : nullptr;
  arrows.Bind(
      *root, "StageSelector", [this] { SelectPrevious(); }, [this] { SelectNext(); });
  // Only logged: the methods that use these parts test them again, so an incomplete page still
  // shows what it has.
  if (!stageTargetImage || !stageTargetImageParentTrans || !gradeImage || !clearBulletHoleView) {
    engine::Log::Warningf(
        "[ StageSelector ] \"{}\" misses \"StageImage\" (under a holder), its \"GradeImage\" or a "
        "\"ClearBulletHoleView\"",
        root->path());
  }
}

void StageSelector::onEnable() { Refresh(); }

// Without a store the page acts as a list of one reached stage, on which both arrows refuse.
int StageSelector::StageCount() const { return stageSaver ? stageSaver->StageCount() : 1; }
int StageSelector::ChallengeStage() const { return stageSaver ? stageSaver->SavedChallengeStageID() : 1; }

void StageSelector::BindControllerStage() {
  if (stageSaver) selectedStage = stageSaver->SavedCurrentStageID();
}

void StageSelector::SelectPrevious() {
  if (selectedStage < 2) {
    PlayEffect("wrong");
    return;
  }
  PlayEffect("click");
  selectedStage = std::max(1, selectedStage - 1);
  Scroll(-Orvo::UI::PageScroll::kOffset);
  Refresh();
}

void StageSelector::SelectNext() {
  // Two limits apply: progress and the end of the list. With challenge stage 5, a step from 4
  // passes (5 < 5 is false) and a step from 5 is refused (5 < 6). The second test holds even if
  // the saved challenge stage lies beyond the list.
  if (ChallengeStage() < selectedStage + 1 || selectedStage >= StageCount()) {
    PlayEffect("wrong");
    return;
  }
  PlayEffect("click");
  selectedStage = std::min(StageCount(), selectedStage + 1);
  Scroll(Orvo::UI::PageScroll::kOffset);
  Refresh();
}

// The fixed resting x is passed rather than the holder's present position, so quick repeated
// presses do not add up to a drift.
void StageSelector::Scroll(float offset) {
  if (stageTargetImageParentTrans && stageTargetImage)
    Orvo::UI::PageScroll::Play(*stageTargetImageParentTrans, initialAnchorPosX, offset, *stageTargetImage, 1);
}

void StageSelector::Refresh() {
  // Runs first because the steps below look things up by this id. The inner max keeps the upper
  // bound at 1 or more for an empty list, as std::clamp needs a low bound no greater than the high
  // one.
  selectedStage = std::clamp(selectedStage, 1, std::max(1, StageCount()));
  RefreshGrade();
  RefreshTarget();
  if (clearBulletHoleView) clearBulletHoleView->Show(selectedStage);
  RefreshButtons();
}

void StageSelector::RefreshGrade() {
  if (!gradeImage || !gradeImageTrans) return;
  const std::optional<Grade> grade = gradeSaver ? gradeSaver->GetSavedGrade(selectedStage) : std::nullopt;
  // No saved grade maps to the list's size, which fails the range test below. It thus shares the
  // hiding branch with a list that is too short and with an empty sprite slot.
  const size_t index = grade ? static_cast<size_t>(*grade) : abcd.size();
  if (index < abcd.size() && abcd[index]) {
    gradeImage->SetSprite(abcd[index]);
    Util::SetNativeSize(*gradeImage, *gradeImageTrans, kGradeMaxSide);
    gradeImage->SetEnabled(true);
  } else {
    gradeImage->SetSprite(nullptr);
    gradeImage->SetEnabled(false);
  }
}

void StageSelector::RefreshTarget() {
  if (!stageTargetImage || !stageTargetImageTrans) return;
  const StageDesign* design = stageSaver ? stageSaver->stageDesign : nullptr;
  const Stage* stage = design ? design->Get(selectedStage) : nullptr;
  // A missing store, design or stage clears the sprite, so the previous stage's picture does not
  // stay up.
  stageTargetImage->SetSprite(stage ? stage->target.sprite : nullptr);
  Util::SetNativeSize(*stageTargetImage, *stageTargetImageTrans, kStageMaxSide);
  Util::UpdatePivot(*stageTargetImage, *stageTargetImageTrans);
  if (gradeImageTrans) {
    // The grade stays centred on the picture whatever the picture's pivot.
    const engine::Vector2 at = gradeImageTrans->anchoredPosition();
    // Reads the picture's size and pivot, so it has to follow the calls above that work on that
    // transform. Only x changes; y keeps its value.
    gradeImageTrans->SetAnchoredPosition(
        {stageTargetImageTrans->sizeDelta().x * (stageTargetImageTrans->pivot().x - 0.5f), at.y});
  }
}

void StageSelector::RefreshButtons() {
  float next = 1;
  // The last stage is tested first: when it is also the challenge stage, the arrow is hidden
  // rather than faint. Alpha is only the look; SelectNext() does its own refusing.
  if (selectedStage >= StageCount()) {
    next = kHiddenAlpha;
  } else if (selectedStage == ChallengeStage()) {
    next = kUnreachedAlpha;
  }
  arrows.SetAlpha(selectedStage < 2 ? kHiddenAlpha : 1, next);
}

}  // namespace quorl
