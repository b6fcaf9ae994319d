// The one bullet of a bullet-challenge attempt, shown as an icon on the play
// screen. Reset to one bullet on every enable, stage start and target change;
// the bullet is withdrawn when the shot is played (Sniper::breatheDelay after
// PlayShoot); the last shot's outcome stays readable until the next shot.
#pragma once

#include "engine/reactive/reactive.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace quorl {

class StageController;
class StageTarget;

class ChallengeBullet : public GameBehaviour {
 public:
  static inline int maxChallengeBullet = 1;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onEnable() override;
  void OnStageStart() override;
  void OnPlayShoot() override;
  void OnPlayHit() override;
  void OnPlayMiss() override;

  int LeftBullet() const { return leftBullet; }
  engine::Image* BulletIcon() const { return bulletIcon.get(); }
  bool IsSuccess() const { return isSuccess; }

 private:
  void ResetBullet();
  void OnTargetChange(StageTarget* target);
  void Withdraw();
  // The first image among the children.
  void BindIcon();
  // Alpha 1 with a bullet left, 0.2 without; `activate` shows the icon first.
  void RefreshIcon(bool activate);
  // The stage's bullet picture, native size capped at 150.
  void ShowStageBullet(StageTarget* target);

  engine::Ref<engine::Image> bulletIcon;  // the first image among the children
  engine::Ref<engine::RectTransform> bulletTrans;
  int challengeBullet = 1;
  int leftBullet = 1;
  bool isSuccess = false;
  engine::Ref<StageController> stage;
  engine::Subscription targetChangeDisposable;
};

}  // namespace quorl
