// Grants the rifles the game awards by progress: at every stage start the
// rifles of the cleared ARROW_TARGET_1, WANTED_3 and SPIDER_2 stages, after
// every hit and miss the rifles of 35 and 100 shots fired in total. A grant
// lights a weak badge on the rifle button (cleared by its next click), owns
// and equips the rifle, and announces it on the new-rifle card 0.5 s of game
// time later; several grants at one check announce (and equip) the last one.
//
// Once the PAINT_SPRAY stage is cleared and ketchup is not owned, every stage
// start equips ketchup as a preview and, 0.5 s later, plays "click" and offers
// the daily reward dialog; only when that opened the dialog does the rifle
// page follow, 0.35 s of game time later, which the dialog's pause puts after
// its close. With nothing claimable nothing opens and play goes on.
//
// Each reward is given only while its rifle is not owned. An alias no stage
// carries reads as stage -1, which is never cleared. Without the calendar,
// the card or the badge the grants still own and equip their rifles.
#pragma once

#include "engine/reactive/reactive.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"
#include "game/core/rifle.h"

namespace engine {
class Button;
}
namespace Orvo::UI {
class Notification;
}

namespace quorl {

class NewGunDialog;
class RifleController;
class RifleDailyRewardDialog;
class RifleSaver;
class ShotCount;
class StageSaver;

class StageRifleReporter : public GameBehaviour {
 public:
  static constexpr int kFirstShots = 35;
  static constexpr int kSecondShots = 100;
  static constexpr float kAnnounceDelay = 0.5f;
  static constexpr float kDailyRewardDelay = 0.5f;
  static constexpr float kRiflePageDelay = 0.35f;

  // Authored.
  engine::Ref<RifleDailyRewardDialog> rifleDailyRewardDialog;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;

  void OnStageStart() override;
  void OnPlayHit() override;
  void OnPlayMiss() override;

  // Clears the rifle button's badge.
  void OnRifleButtonClick();

  static void Describe(engine::Fields<StageRifleReporter>& f);

 private:
  bool IsCleared(int stageID) const;
  bool IsOwn(RifleID id) const;
  void GrantIfCleared(int stageID, RifleID id);
  void CheckShots();
  void RewardRifle(RifleID id);
  void MarkBadge();
  void OpenDailyReward();

  engine::Ref<RifleSaver> rifleSaver;
  engine::Ref<RifleController> rifleController;
  engine::Ref<StageSaver> stageSaver;
  engine::Ref<engine::Component> bullet;  // a ShotCount; may be absent
  engine::Ref<Orvo::UI::Notification> rifleIconNoti;
  engine::Ref<engine::Button> rifleButton;
  engine::Ref<NewGunDialog> newGunDialog;
  engine::Subscription rifleButtonClick;
  int stageDailyRewardRifle = -1;
  int stageFirstRifle = -1;
  int stageSecondRifle = -1;
  int stageThirdRifle = -1;
};

}  // namespace quorl
