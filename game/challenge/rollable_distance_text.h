// The distance read-out of the play screen, beside a TextCounter on the same
// object. It shows the current target's distance in metres; when the sniper
// fires it rolls down to 0 over the bullet's flight,
//
//   d = max(timeDistance x (100 / bulletSpeedPercent) x 5/13, 0.15) seconds,
//
// and 1 s after the next play starts it is back at the distance. A resume
// into another stage stops a roll. bulletSpeedPercent is the equipped rifle's
// speed: taken at creation and again whenever a rifle is equipped, so a fast
// rifle rolls faster. A speed of 0 or less, or not finite, counts as 100.
#pragma once

#include "engine/reactive/reactive.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"

namespace Orvo::Tween {
class TextCounter;
}

namespace quorl {

class RifleSaver;
class Sniper;
class StageController;
class StageTarget;

class RollableDistanceText : public GameBehaviour {
 public:
  static constexpr float kMinRollDuration = 0.15f;
  // The flight figure of a stage is for a bullet that takes 13/5 of it.
  static constexpr float kFlightScale = 5.0f / 13.0f;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void OnPlayStart() override;
  void OnGameResume(bool isChangeStage) override;

  void SetBulletSpeed(float speedPercent);
  float BulletSpeedPercent() const { return bulletSpeedPercent; }
  // The roll's length for a stage's flight figure at the current speed.
  float RollDuration(float timeDistance) const;

  static void Describe(engine::Fields<RollableDistanceText>&) {}

 private:
  void OnTargetChange(StageTarget* target);
  void Roll();
  void ResetDistance();
  int CurrentDistance() const;

  engine::Ref<StageController> stage;
  engine::Ref<Sniper> sniper;
  engine::Ref<RifleSaver> rifleSaver;
  engine::Ref<Orvo::Tween::TextCounter> textCounter;
  float bulletSpeedPercent = 100;
  engine::Subscription targetChangeDisposable;
  engine::Subscription shootAnimStartDisposable;
  engine::Subscription rifleChangeDisposable;
};

}  // namespace quorl
