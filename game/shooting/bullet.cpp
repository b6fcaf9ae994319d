/*
 * Carries a shot from trigger to verdict. OnPlayShoot notes the stage and starts WaitForArrive,
 * which after the delay asks JudgingTarget for a target and passes it to OnArrived. CheckTargetHit
 * must come first there: it leaves the verdict in isHit and the colliders in hits and hitCount,
 * and both the choice of OnHit or OnMiss and the sound at the streak's end read isHit. The scope,
 * sprite, trail and hole recorder are null-checked, so judging goes on without them.
 */
#include "game/shooting/bullet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/haptics.h"
#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "game/rifles/rifle_saver.h"
#include "game/shooting/bullet_hole_recorder.h"
#include "game/shooting/cartridge.h"
#include "game/shooting/feedback.h"
#include "game/shooting/scope.h"
#include "game/shooting/sniper.h"
#include "game/targets/target_behaviour.h"
#include "lib/util/util.h"

namespace quorl {

namespace {
constexpr float kMinFlight = 0.15f;
constexpr float kTrailFadeDuration = 1.0f;
}  // namespace

void Bullet::Describe(engine::Fields<Bullet>& f) {
  f("hitSound", &Bullet::hitSound)("missSound", &Bullet::missSound)("defaultSprite", &Bullet::defaultSprite);
}

void Bullet::OnInject(engine::Injector& injector) {
  GameBehaviour::OnInject(injector);
  cartridge = injector.Resolve<Cartridge>();
  stage = injector.Resolve<StageController>();
  scope = injector.Resolve<Scope>();
  rifleSaver = injector.Resolve<RifleSaver>();
  bulletHoleMaker = injector.TryResolve<BulletHoleRecorder>();
}

void Bullet::onCreate() {
  hitLayerMask = 1 << kHitLayer;
  sprite = GetComponent<engine::SpriteRenderer>();
  if (engine::SceneObject* projectile = sceneObject()->Find("Projectile"))
    projectileTrail = projectile->GetComponent<engine::TrailRenderer>();
  if (!bulletHoleMaker) {
    if (engine::SceneObject* maker = engine::Scene::FindIncludingInactive("BulletHoleMaker"))
      bulletHoleMaker = maker->GetComponent<BulletHoleRecorder>();
  }
  if (rifleSaver) {
    if (const Rifle* rifle = rifleSaver->SavedCurrentRifleRecord()) {
      bulletSpeedPercent = static_cast<float>(rifle->speed);
      bulletCaliber = rifle->caliber;
    }
  }
}

// Reading can also write: a stored -5 is logged, replaced by 0 in the prefs and returned as 0, so
// the next read finds a valid count.
int Bullet::GetTotalShootBullet() const {
  const int stored = engine::Prefs::GetInt(prefShootBullet, 0);
  if (stored >= 0) return stored;
  engine::Log::Warning(fmt::format("[ Bullet ] stored {} {} is negative; counting from 0", prefShootBullet, stored));
  engine::Prefs::SetInt(prefShootBullet, 0);
  return 0;
}

// A counter that stops at its largest value instead of wrapping.
void Bullet::AddTotalShootBullet() {
  const int total = GetTotalShootBullet();
  if (total < std::numeric_limits<int>::max()) engine::Prefs::SetInt(prefShootBullet, total + 1);
}

void Bullet::OnPlayShoot() {
  // Set before the routine starts, because WaitForArrive and JudgingTarget compare against it to
  // tell whether the shot's stage is still current.
  shootTimeStage = stageSaver ? stageSaver->SavedCurrentStageID() : 0;
  Orvo::Util::Util::StartRoutineSingleton(*this, waitForArrive, WaitForArrive());
  AddTotalShootBullet();
}

engine::Routine Bullet::WaitForArrive() {
  isOnJourney = true;
  // With a breatheDelay of 0.5 this waits 0.6 s; the 0.15 floor takes over once breatheDelay is
  // under 0.05.
  co_await engine::WaitForSeconds(std::max(Sniper::breatheDelay + 0.1f, kMinFlight));
  // Cleared before the checks below, so a dropped shot does not leave the bullet marked as flying.
  isOnJourney = false;
  // A shot fired on another stage has nothing left to hit.
  if (!stageSaver || stageSaver->SavedCurrentStageID() != shootTimeStage) co_return;
  if (TargetBehaviour* target = JudgingTarget()) OnArrived(*target);
}

TargetBehaviour* Bullet::JudgingTarget() const {
  auto* target = dynamic_cast<TargetBehaviour*>(stage ? stage->Target() : nullptr);
  const Stage* data = target ? target->GetStageData() : nullptr;
  if (target && target->isActiveAndEnabled() && data && data->id == shootTimeStage) return target;
  engine::Log::Errorf(
      "[ Bullet ] stage {} has no enabled TargetBehaviour on "
      "its \"Target\"; the shot is dropped",
      shootTimeStage);
  return nullptr;
}

void Bullet::OnArrived(TargetBehaviour& target) {
  CheckTargetHit(target);
  PlayPassByQuicklyAnim(scope ? scope->GetAim() : engine::Vector3{}, target);
  if (isHit) {
    OnHit(target);
  } else {
    OnMiss(target);
  }
}

int Bullet::Cast(float radius) {
  const engine::Vector3 aim = scope ? scope->GetAim() : engine::Vector3{};
  return engine::Physics2D::CircleCast({aim.x, aim.y}, radius, {0, 0}, kCastDistance, hits, hitLayerMask);
}

void Bullet::CheckTargetHit(TargetBehaviour& target) {
  // At the default caliber the radius is 0.01 x 2.2 = 0.022.
  hitCount = Cast(bulletCaliber * kCaliberToRadius);
  // The target is asked on every arrival, whatever the cast found.
  const bool condition = target.IsHitCondition();
  isHit = condition && hitCount > 0;
}

// Can be non-null after a miss: the cast may find a collider while IsHitCondition refuses the
// shot.
engine::SceneObject* Bullet::GetHitted() const { return hitCount > 0 ? hits[0].sceneObject() : nullptr; }

// Leaves hits, hitCount and isHit alone, so it can be asked between shots without changing the
// last verdict.
bool Bullet::IsRayCastHit() {
  const engine::Vector3 aim = scope ? scope->GetAim() : engine::Vector3{};
  return static_cast<bool>(
      engine::Physics2D::CircleCast({aim.x, aim.y}, bulletCaliber, {0, 0}, kCastDistance, hitLayerMask));
}

void Bullet::PlayPassByQuicklyAnim(engine::Vector3 aimPoint, const TargetBehaviour& target) {
  engine::Transform& t = transform();
  engine::tween::Kill(&t);
  if (auto* trail = projectileTrail.get()) {
    // The fade lasts 1 s, longer than the usual 0.6 s wait of a shot, so it can still be running
    // here; unless killed it would go on lowering the alpha of the colour set next.
    engine::tween::Kill(trail);
    trail->SetMaterialColor(engine::Color::white());
  }
  t.SetPosition(startPos);
  // Turn the bullet's up axis towards the aim point.
  const float angle = std::atan2(aimPoint.y - startPos.y, aimPoint.x - startPos.x) * engine::kRad2Deg - 90.0f;
  // From (0, -15) an aim at (0, 0) gives atan2(15, 0) = 90, less 90 is 0: straight up. An aim at
  // (15, 0) gives 45 - 90 = -45, a lean to the right.
  t.SetEulerAngles({0, 0, angle});
  t.SetLocalScale({1, 1, 1});
  BindBulletSprite(target);
  if (auto* s = sprite.get()) s->SetEnabled(true);
  // Cleared after the jump to startPos, or the trail could draw a line from where the last streak
  // ended.
  if (auto* trail = projectileTrail.get()) trail->Clear();
  engine::tween::Move(t, aimPoint, kStreakDuration);
  engine::tween::Scale(t, endScale, kStreakDuration).OnComplete([this] { OnPassByTarget(); });
}

void Bullet::BindBulletSprite(const TargetBehaviour& target) {
  auto* s = sprite.get();
  if (!s) return;
  const SpritePtr stageBullet = target.Info().bullet;
  s->SetSprite(stageBullet ? stageBullet : defaultSprite);
}

void Bullet::OnPassByTarget() {
  if (auto* s = sprite.get()) s->SetEnabled(false);
  if (auto* trail = projectileTrail.get()) {
    // SetTarget(trail) tags the fade so that the Kill(trail) of the next shot finds it.
    engine::tween::FadeTo([trail] { return trail->materialColor(); },
                          [trail](engine::Color c) { trail->SetMaterialColor(c); }, 0.0f, kTrailFadeDuration)
        .SetTarget(trail)
        .OnComplete([trail] { trail->Clear(); });
  }
  feedback::PlayEffect(isHit ? hitSound : missSound);
}

void Bullet::OnHit(TargetBehaviour& target) {
  const engine::Vector3 targetPos = target.GetTargetPos();
  if (auto* holes = bulletHoleMaker.get())
    holes->MakeTargetBulletHole(scope ? scope->GetAim() : engine::Vector3{}, {targetPos.x, targetPos.y});
  // The hole is recorded before the event goes out, so a listener that reads the shot record finds
  // this hit in it.
  hitStream.Emit();
  feedback::Haptic(engine::HapticType::Success);
  feedback::ShakeMainCamera(0.1f, 0.06f, 8, 90);
}

void Bullet::OnMiss(TargetBehaviour& target) {
  const engine::Vector3 targetPos = target.GetTargetPos();
  if (auto* holes = bulletHoleMaker.get())
    holes->MakeDefaultBulletHole(scope ? scope->GetAim() : engine::Vector3{}, {targetPos.x, targetPos.y});
  missStream.Emit();
  feedback::ShakeMainCamera(0.1f, 0.06f, 4, 90);
}

}  // namespace quorl
