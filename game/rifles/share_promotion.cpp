/*
 * Wires the result panel's share button to a one-time rifle reward and to the balloon that
 * advertises it. Creation collects the parts. Each enabling then decides whether the balloon
 * shows, and a click starts a delayed grant. The reward flag read through FollowInstagram gates
 * the balloon, the click and the grant itself, so a reward already given stops all three.
 */
#include "game/rifles/share_promotion.h"

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/core/stage_saver.h"
#include "game/rifles/follow_instagram.h"
#include "game/rifles/new_gun_dialog.h"
#include "game/rifles/rifle_controller.h"
#include "game/rifles/rifle_saver.h"
#include "lib/engage/share_button.h"

namespace quorl {

void SharePromotion::Describe(engine::Fields<SharePromotion>& f) { f("balloon", &SharePromotion::balloon); }

void SharePromotion::OnInject(engine::Injector& injector) {
  stageSaver = injector.Resolve<StageSaver>();
  rifleSaver = injector.Resolve<RifleSaver>();
  rifleController = injector.Resolve<RifleController>();
}

void SharePromotion::onCreate() {
  shareButton = GetComponent<Orvo::Encourage::ShareButton>();
  if (shareButton)
    shareClick = shareButton->onClickEventAsObservable().Subscribe([this](const auto&...) { OnShare(); });
  if (engine::SceneObject* card = engine::Scene::FindIncludingInactive("NewGun"))
    newGunDialog = card->GetComponent<NewGunDialog>();
  // Stays -1 without a stage design. ShowBalloonIfDue needs the id above 0, since otherwise any
  // saved stage would pass the >= test against -1.
  if (stageSaver && stageSaver->stageDesign)
    stageSharePromotion = stageSaver->stageDesign->IDOf(StageAlias::ARROW_TARGET_1);
  if (balloon) {
    balloonTrans = balloon->GetComponent<engine::RectTransform>();
    // Read once here, so ShowBalloonIfDue can put the balloon back after anything has moved it.
    if (balloonTrans) originBalloonAnchorPos = balloonTrans->anchoredPosition();
    balloon->SetActive(false);
  }
}

void SharePromotion::onEnable() { ShowBalloonIfDue(); }

void SharePromotion::ShowBalloonIfDue() {
  if (!balloon) return;
  const bool due = stageSaver && stageSharePromotion > 0 && stageSaver->SavedCurrentStageID() >= stageSharePromotion &&
                   !FollowInstagram::IsRewarded();
  if (due && balloonTrans) balloonTrans->SetAnchoredPosition(originBalloonAnchorPos);
  balloon->SetActive(due);
}

// The name must match the one OnShare passes to Invoke, or repeated clicks would each schedule a
// grant.
bool SharePromotion::IsPending() const { return IsInvoking("OnUserEngaged"); }

void SharePromotion::OnShare() {
  if (FollowInstagram::IsRewarded() || IsPending()) return;
  Invoke("OnUserEngaged", grantDelay, [this] { OnUserEngaged(); });
}

void SharePromotion::OnUserEngaged() {
  // Tested again because the reward may have been given during the delay, and because this method
  // is public.
  if (FollowInstagram::IsRewarded()) return;
  engine::Prefs::SetInt(FollowInstagram::prefSharePromotion, 1);
  // Owned before equipped: equipping reads the saved rifle's record.
  if (rifleSaver) rifleSaver->SetOwn(RifleID::rayGun);
  if (rifleController) rifleController->EquipRifle(RifleID::rayGun);
  if (newGunDialog) {
    newGunDialog->SetNewGun(RifleID::rayGun);
    newGunDialog->Show();
  } else {
    engine::Log::Warningf("[ SharePromotion ] no new-rifle card \"NewGun\": rayGun is given without it");
  }
  if (balloon) balloon->SetActive(false);
}

}  // namespace quorl
