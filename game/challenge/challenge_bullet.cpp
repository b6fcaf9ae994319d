#include "game/challenge/challenge_bullet.h"

#include <algorithm>

#include "engine/inject/injector.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_target.h"
#include "game/shooting/sniper.h"
#include "lib/util/util.h"

namespace quorl {

namespace {
constexpr const char* kWithdraw = "Withdraw";
}

void ChallengeBullet::OnInject(engine::Injector& injector) {
  GameBehaviour::OnInject(injector);
  stage = injector.Resolve<StageController>();
}

void ChallengeBullet::onCreate() {
  BindIcon();
  if (stage)
    targetChangeDisposable = stage->targetChangeAsObservable().Subscribe([this](StageTarget* t) { OnTargetChange(t); });
}

void ChallengeBullet::onEnable() {
  GameBehaviour::onEnable();
  ResetBullet();
}

void ChallengeBullet::OnStageStart() { ResetBullet(); }

void ChallengeBullet::OnPlayShoot() {
  Invoke(kWithdraw, Sniper::breatheDelay, [this] { Withdraw(); });
}

void ChallengeBullet::OnPlayHit() { isSuccess = true; }

void ChallengeBullet::OnPlayMiss() { isSuccess = false; }

void ChallengeBullet::ResetBullet() {
  // A withdrawal still pending from a shot of the attempt left behind (a
  // pause in its first breatheDelay, then a resume into another stage) must
  // not take the new attempt's bullet.
  CancelInvoke(kWithdraw);
  challengeBullet = 1;
  leftBullet = 1;
  RefreshIcon(true);
}

void ChallengeBullet::OnTargetChange(StageTarget* target) {
  ResetBullet();
  ShowStageBullet(target);
}

void ChallengeBullet::Withdraw() {
  leftBullet = std::clamp(leftBullet - 1, 0, maxChallengeBullet);
  RefreshIcon(false);
}

// ---- the icon ----

void ChallengeBullet::BindIcon() {
  // The first image among the children (the component's own object excluded).
  for (size_t i = 0; i < sceneObject()->childCount() && !bulletIcon; ++i)
    bulletIcon = sceneObject()->child(i)->GetComponentInChildren<engine::Image>(true);
  if (bulletIcon) bulletTrans = bulletIcon->GetComponent<engine::RectTransform>();
}

void ChallengeBullet::RefreshIcon(bool activate) {
  engine::Image* icon = bulletIcon.get();
  if (!icon) return;
  if (activate) icon->sceneObject()->SetActive(true);
  Orvo::Util::Util::SetAlpha(*icon, leftBullet == 1 ? 1.0f : 0.2f);
}

void ChallengeBullet::ShowStageBullet(StageTarget* target) {
  engine::Image* icon = bulletIcon.get();
  if (!icon || !target) return;
  icon->SetSprite(target->Info().Bullet());
  if (engine::RectTransform* rect = bulletTrans.get()) Orvo::Util::Util::SetNativeSize(*icon, *rect, 150);
}

}  // namespace quorl
