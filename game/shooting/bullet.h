// The shot's bullet. breatheDelay + 0.1 s after PlayShoot (0.6 s) it
// arrives: a circle of radius caliber x 2.2 is cast at the aim point against
// layer 8, the current target is asked IsHitCondition() (always, cast hit or
// not), and the shot is a hit only when both agree. Then a short streak flies
// from below the screen to the point and hit or miss is emitted; the sound
// plays when the streak ends, 0.04 s later.
//
// The shot belongs to the stage current when it was fired. If the stage has
// changed by the arrival - or the stage has no live target to judge it - the
// shot is dropped: no result, no hole, no sound.
#pragma once

#include <array>
#include <string>

#include "engine/math/math.h"
#include "engine/physics/physics2d.h"
#include "engine/reactive/reactive.h"
#include "engine/routine/routine.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"
#include "game/core/stage.h"
#include "game/rifles/shot_count.h"

namespace engine {
class SpriteRenderer;
class TrailRenderer;
class SceneObject;
}  // namespace engine

namespace quorl {

class Cartridge;
class StageController;
class Scope;
class RifleSaver;
class BulletHoleRecorder;
class TargetBehaviour;

class Bullet : public GameBehaviour, public ShotCount {
 public:
  static constexpr int kHitLayer = 8;
  static constexpr float kCaliberToRadius = 2.2f;
  static constexpr float kCastDistance = 0.05f;
  static constexpr float kStreakDuration = 0.04f;
  static inline const std::string prefShootBullet = "shootBullet";

  // Authored; the sounds are replaced by the equipped rifle's.
  std::string hitSound = "hit";
  std::string missSound = "miss";
  SpritePtr defaultSprite;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void OnPlayShoot() override;

  engine::Observable<> hitAsObservable() const { return hitStream.AsObservable(); }
  engine::Observable<> missAsObservable() const { return missStream.AsObservable(); }

  // "shootBullet": every shot since install.
  int GetTotalShootBullet() const override;
  void AddTotalShootBullet();
  // The object of the first collider the last hit test found, or null.
  engine::SceneObject* GetHitted() const;
  // A hit test at the aim point with the bare caliber as radius.
  bool IsRayCastHit();
  void SetBulletSpeed(float speedPercent) { bulletSpeedPercent = speedPercent; }
  void SetBulletCaliber(float caliber) { bulletCaliber = caliber; }
  float BulletSpeedPercent() const { return bulletSpeedPercent; }
  float BulletCaliber() const { return bulletCaliber; }

  bool IsOnJourney() const { return isOnJourney; }
  // Result of the last judged shot.
  bool IsHit() const { return isHit; }

  static void Describe(engine::Fields<Bullet>& f);

 private:
  engine::Routine WaitForArrive();
  void OnArrived(TargetBehaviour& target);
  // The stage's live target, or null (logged) when there is none to judge.
  TargetBehaviour* JudgingTarget() const;
  void CheckTargetHit(TargetBehaviour& target);
  int Cast(float radius);
  void PlayPassByQuicklyAnim(engine::Vector3 aimPoint, const TargetBehaviour& target);
  void BindBulletSprite(const TargetBehaviour& target);
  void OnPassByTarget();
  void OnHit(TargetBehaviour& target);
  void OnMiss(TargetBehaviour& target);

  engine::EventStream<> hitStream;
  engine::EventStream<> missStream;
  bool isOnJourney = false;

  engine::Ref<Cartridge> cartridge;
  engine::Ref<StageController> stage;
  engine::Ref<Scope> scope;
  engine::Ref<BulletHoleRecorder> bulletHoleMaker;
  engine::Ref<RifleSaver> rifleSaver;
  engine::Ref<engine::SpriteRenderer> sprite;
  engine::Ref<engine::TrailRenderer> projectileTrail;

  bool isHit = false;
  std::array<engine::RaycastHit2D, 10> hits{};
  int hitCount = 0;
  int hitLayerMask = 1 << kHitLayer;
  engine::RoutineHandle waitForArrive;
  int shootTimeStage = 0;
  float bulletSpeedPercent = 100;
  float bulletCaliber = 0.01f;
  engine::Vector3 startPos{0, -15, 0};
  engine::Vector3 endScale{0.3f, 0.3f, 1};
};

}  // namespace quorl
