// The rifle on screen. At the start of every try it re-arms the scope after
// reloadTime (0.5 s, or the 1.78 s of the stage transition board when a hit
// brought the player onto a board stage). breatheDelay after PlayShoot it
// recoils with a punch, shakes the camera and plays the shot sound.
#pragma once

#include <string>

#include "engine/reactive/reactive.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"

namespace quorl {

class Scope;
class ChallengeBullet;
class StageTransition;
class StageController;

class Sniper : public GameBehaviour {
 public:
  // Delay from PlayShoot to the shot; the bullet, the magazine and the
  // challenge bullet use it too.
  static inline float breatheDelay = 0.5f;
  static inline float defaultReloadTime = 0.5f;

  // Authored; replaced by the equipped rifle's shot sound.
  std::string shootSound = "shoot";

  void OnInject(engine::Injector& injector) override;
  void OnPlayStart() override;
  void OnPlayShoot() override;
  void OnGameResume(bool isChangeStage) override;

  engine::Observable<> shootAnimStartAsObservable() const { return shootAnimStartStream.AsObservable(); }
  engine::Observable<> shootAnimEndAsObservable() const { return shootAnimEndStream.AsObservable(); }

  float ReloadTime() const { return reloadTime; }

  static void Describe(engine::Fields<Sniper>& f);

 private:
  void Reload();
  void PlayShootAnim();
  void OnShootAnimEnd();

  // Delay of the next re-arm. Kept per sniper rather than shared, so one
  // scene's board arrival never leaks into another's.
  float reloadTime = defaultReloadTime;
  engine::EventStream<> shootAnimStartStream;
  engine::EventStream<> shootAnimEndStream;
  engine::Ref<Scope> scope;
  engine::Ref<ChallengeBullet> challengeBullet;
  engine::Ref<StageTransition> stageTransition;
  engine::Ref<StageController> stage;
};

}  // namespace quorl
