#include "game/shooting/sniper.h"

#include "engine/audio/haptics.h"
#include "engine/inject/injector.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "game/challenge/challenge_bullet.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_transition.h"
#include "game/shooting/feedback.h"
#include "game/shooting/scope.h"

namespace quorl {

namespace {
constexpr const char* kReload = "Reload";
constexpr const char* kPlayShootAnim = "PlayShootAnim";
}  // namespace

void Sniper::Describe(engine::Fields<Sniper>& f) { f("shootSound", &Sniper::shootSound); }

void Sniper::OnInject(engine::Injector& injector) {
  GameBehaviour::OnInject(injector);
  scope = injector.Resolve<Scope>();
  challengeBullet = injector.Resolve<ChallengeBullet>();
  stageTransition = injector.Resolve<StageTransition>();
  stage = injector.Resolve<StageController>();
}

void Sniper::OnPlayStart() {
  CancelInvoke(kReload);
  // Arriving on a board stage after a hit: wait for the board to pass. Only
  // an arrival through "next" shows the board (a retry of such a stage only
  // recentres the camera), so only then is there anything to wait for.
  const bool boardShows = challengeBullet && challengeBullet->IsSuccess() && stageTransition &&
                          stageTransition->IsShowTime() && (!stage || stage->IsArrivalByNext());
  if (boardShows) reloadTime = StageTransition::transitionDuration;
  Invoke(kReload, reloadTime, [this] { Reload(); });
}

void Sniper::Reload() {
  if (scope) scope->Reload();
  reloadTime = defaultReloadTime;
}

void Sniper::OnPlayShoot() {
  Invoke(kPlayShootAnim, breatheDelay, [this] { PlayShootAnim(); });
}

void Sniper::OnGameResume(bool isChangeStage) {
  if (!isChangeStage) return;
  // The scope restarts the new stage's aim itself; a re-arm or a recoil
  // still pending from the stage left behind would only disturb it.
  CancelInvoke(kReload);
  CancelInvoke(kPlayShootAnim);
  reloadTime = defaultReloadTime;
}

void Sniper::PlayShootAnim() {
  engine::tween::PunchPosition(transform(), {0.09f, 0.2f, 0}, 0.4f, 1, 1)
      .SetEase(engine::Ease::OutSine)
      .OnComplete([this] { OnShootAnimEnd(); });
  feedback::ShakeMainCamera(0.2f, 0.09f, 8, 90);
  feedback::PlayEffect(shootSound);
  shootAnimStartStream.Emit();
  feedback::Haptic(engine::HapticType::HeavyImpact);
}

void Sniper::OnShootAnimEnd() { shootAnimEndStream.Emit(); }

}  // namespace quorl
