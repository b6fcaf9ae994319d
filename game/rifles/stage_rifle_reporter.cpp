/*
 * Gives out rifles for cleared stages and for total shots, and offers the daily reward dialog.
 * Stage starts and shot results run the checks, and both kinds of grant end in RewardRifle, which
 * marks the badge, stores ownership, schedules the card and equips the rifle. Delayed steps are
 * named invokes that are cancelled before being scheduled again, so at most one of each is
 * pending. Ownership in RifleSaver is what keeps a grant from repeating.
 */
#include "game/rifles/stage_rifle_reporter.h"

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/core/stage_saver.h"
#include "game/rifles/new_gun_dialog.h"
#include "game/rifles/rifle_controller.h"
#include "game/rifles/rifle_daily_reward.h"
#include "game/rifles/rifle_saver.h"
#include "game/rifles/shot_count.h"
#include "lib/sound/sound_player.h"
#include "lib/ui/notification.h"

namespace quorl {

namespace {
constexpr const char* kTag = "[ StageRifleReporter ]";
constexpr const char* kShowNewGun = "ShowNewGun";
constexpr const char* kOpenDailyReward = "OpenDailyReward";
constexpr const char* kOpenRiflePage = "OpenRiflePage";
}  // namespace

void StageRifleReporter::Describe(engine::Fields<StageRifleReporter>& f) {
  f("rifleDailyRewardDialog", &StageRifleReporter::rifleDailyRewardDialog);
}

void StageRifleReporter::OnInject(engine::Injector& injector) {
  GameBehaviour::OnInject(injector);
  rifleSaver = injector.Resolve<RifleSaver>();
  rifleController = injector.Resolve<RifleController>();
  stageSaver = injector.Resolve<StageSaver>();
  // ShotCount is not a Component, so this casts across to the object's Component side for the Ref
  // to hold. CheckShots casts back. With nothing bound, the reference stays null and the shot
  // total reads as 0.
  bullet = dynamic_cast<engine::Component*>(injector.TryResolve<ShotCount>());
}

void StageRifleReporter::onCreate() {
  if (engine::SceneObject* icon = engine::Scene::FindIncludingInactive("RifleIconImage")) {
    rifleIconNoti = icon->GetComponent<Orvo::UI::Notification>();
    rifleButton = icon->parent() ? icon->parent()->GetComponent<engine::Button>() : nullptr;
  }
  if (engine::SceneObject* card = engine::Scene::FindIncludingInactive("NewGun"))
    newGunDialog = card->GetComponent<NewGunDialog>();
  if (!rifleIconNoti || !rifleButton)
    engine::Log::Warningf("{} no badge on \"RifleIconImage\" or no button on its parent: grants show no badge", kTag);
  if (!newGunDialog) engine::Log::Warningf("{} no NewGunDialog on \"NewGun\": grants are not announced", kTag);

  const StageDesign* design = stageSaver ? stageSaver->stageDesign : nullptr;
  // Without a design every alias gives -1, so the stage grants stay off.
  const auto idOf = [design](StageAlias alias) { return design ? design->IDOf(alias) : -1; };
  stageDailyRewardRifle = idOf(StageAlias::PAINT_SPRAY);
  stageFirstRifle = idOf(StageAlias::ARROW_TARGET_1);
  stageSecondRifle = idOf(StageAlias::WANTED_3);
  stageThirdRifle = idOf(StageAlias::SPIDER_2);
}

bool StageRifleReporter::IsCleared(int stageID) const { return stageSaver && stageSaver->IsClearStage(stageID); }

bool StageRifleReporter::IsOwn(RifleID id) const { return rifleSaver && rifleSaver->IsOwn(id); }

// The order decides what ends up equipped: the ketchup preview comes first, so a grant at the same
// start replaces it. If the first and third stages are cleared and neither rifle is owned,
// vintage1 is equipped and then bow, and the card shows bow.
void StageRifleReporter::OnStageStart() {
  if (IsCleared(stageDailyRewardRifle) && !IsOwn(RifleID::ketchup)) {
    CancelInvoke(kOpenDailyReward);
    Invoke(kOpenDailyReward, kDailyRewardDelay, [this] { OpenDailyReward(); });
    // Equips without SetOwn, so ketchup stays unowned and the offer returns at later stage starts.
    if (rifleController) rifleController->EquipRifle(RifleID::ketchup);
  }
  GrantIfCleared(stageFirstRifle, RifleID::vintage1);
  GrantIfCleared(stageSecondRifle, RifleID::vintage3);
  GrantIfCleared(stageThirdRifle, RifleID::bow);
}

void StageRifleReporter::OpenDailyReward() {
  if (auto* player = Orvo::Sound::SoundPlayer::Instance()) player->PlayOneShotEffect("click", 0);
  if (!rifleDailyRewardDialog || !rifleDailyRewardDialog->ShowDialog()) return;
  CancelInvoke(kOpenRiflePage);
  Invoke(kOpenRiflePage, kRiflePageDelay, [this] {
    if (rifleButton) rifleButton->Click();
  });
}

void StageRifleReporter::GrantIfCleared(int stageID, RifleID id) {
  if (IsCleared(stageID) && !IsOwn(id)) RewardRifle(id);
}

void StageRifleReporter::OnPlayHit() { CheckShots(); }

void StageRifleReporter::OnPlayMiss() { CheckShots(); }

// Works on the running total, not on the exact shot, so a threshold already passed still grants. A
// total of 34 gives nothing and 35 gives vintage2. At 100 with neither owned, both are granted and
// money, the later one, stays equipped.
void StageRifleReporter::CheckShots() {
  const auto* shots = dynamic_cast<const ShotCount*>(bullet.get());
  const int total = shots ? shots->GetTotalShootBullet() : 0;
  if (total < kFirstShots) return;
  if (!IsOwn(RifleID::vintage2)) RewardRifle(RifleID::vintage2);
  if (total >= kSecondShots && !IsOwn(RifleID::money)) RewardRifle(RifleID::money);
}

void StageRifleReporter::RewardRifle(RifleID id) {
  MarkBadge();
  if (!rifleSaver) {
    engine::Log::Errorf("{} no RifleSaver: rifle {} cannot be granted", kTag, static_cast<int>(id));
    return;
  }
  rifleSaver->SetOwn(id);
  if (newGunDialog) {
    // The card gets its rifle at once but opens later, so a second grant within the delay
    // overwrites the rifle and restarts the wait, leaving one announcement.
    newGunDialog->SetNewGun(id);
    CancelInvoke(kShowNewGun);
    Invoke(kShowNewGun, kAnnounceDelay, [this] {
      if (newGunDialog) newGunDialog->Show();
    });
  }
  if (rifleController) rifleController->EquipRifle(id);
}

void StageRifleReporter::MarkBadge() {
  if (rifleIconNoti) rifleIconNoti->NotifyWeak();
  // One listener serves any number of grants until the next click, which disposes it so that a
  // later grant can attach a new one.
  if (rifleButton && !rifleButtonClick.active())
    rifleButtonClick = rifleButton->AddListener([this] { OnRifleButtonClick(); });
}

void StageRifleReporter::OnRifleButtonClick() {
  if (rifleIconNoti) rifleIconNoti->LagerThat();
  rifleButtonClick.Dispose();
}

}  // namespace quorl
