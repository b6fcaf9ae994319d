/*
 * Fills in the result panel's grade each time it is enabled. The medal's resting place is
 * remembered once at creation, and every later enable restarts the drop from it, then picks letter
 * or miss mark from the challenge result and the grade GradeSaver holds. The result and the grade
 * must therefore be settled before the panel is activated.
 */
#include "game/results/grade_result.h"

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/challenge/challenge_bullet.h"
#include "game/results/grade_saver.h"
#include "lib/util/util.h"

namespace quorl {

void GradeResult::Describe(engine::Fields<GradeResult>& f) {
  f("abcdSprite", &GradeResult::abcdSprite)("miss", &GradeResult::miss)("successABCD", &GradeResult::successABCD);
}

void GradeResult::OnInject(engine::Injector& injector) {
  challengeBullet = injector.Resolve<ChallengeBullet>();
  gradeSaver = injector.Resolve<GradeSaver>();
}

void GradeResult::onCreate() {
  if (engine::SceneObject* medal = Orvo::Util::Util::FindDeeply(sceneObject(), "GradeResultMedal"))
    gradeResultMedalTrans = medal->GetComponent<engine::RectTransform>();
  // Read before the first drop moves the medal; read later, it could catch a position in mid-fall.
  if (engine::RectTransform* rect = gradeResultMedalTrans.get())
    originGradeResultMedalPos = rect->anchoredPosition();
  else
    engine::Log::Warningf("[ GradeResult ] \"{}\" has no \"GradeResultMedal\" with a RectTransform",
                          sceneObject()->path());
}

void GradeResult::onEnable() {
  DropMedal();
  remoteGradeMode = "abcd";
  ShowGrade();
}

void GradeResult::DropMedal() {
  engine::RectTransform* rect = gradeResultMedalTrans.get();
  if (!rect) return;
  // A drop still running from an earlier show would otherwise compete with the new one for the
  // same position.
  engine::tween::Kill(rect);
  // Measured from the stored origin, so repeated shows do not drift: an authored y of 50 starts at
  // 250 and ends at 50.
  rect->SetAnchoredPosition({originGradeResultMedalPos.x, originGradeResultMedalPos.y + kMedalDrop});
  engine::tween::AnchorPosY(*rect, originGradeResultMedalPos.y, kMedalDropDuration);
}

void GradeResult::ShowGrade() {
  engine::Image* letter = abcdSprite.get();
  const bool success = challengeBullet && challengeBullet->IsSuccess();
  if (engine::SceneObject* m = miss.get()) m->SetActive(!success);
  if (!letter) return;
  letter->sceneObject()->SetActive(success);
  if (!success) return;
  const Grade grade = gradeSaver ? gradeSaver->GetThisTryGrade() : Grade::S;
  const auto index = static_cast<size_t>(grade);
  if (index >= successABCD.size()) {
    engine::Log::Warningf("[ GradeResult ] no letter sprite for grade {}", static_cast<int>(grade));
    return;
  }
  letter->SetSprite(successABCD[index]);
  // The size follows the sprite, so this comes after SetSprite.
  letter->SetNativeSize();
}

}  // namespace quorl
