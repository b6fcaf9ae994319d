/*
 * Copies the values of one rifle record into the shooting components of a scene. Initialize() must
 * run before PutOn(), because it fills the references that PutOn() and its two helpers write
 * through; until then they are empty and the writes are skipped. Lookups go through FindOn(),
 * which turns a missing object or component into null plus a log line, so a scene with only some
 * of the parts still works with those it has.
 */
#include "game/rifles/rifle_injector.h"

#include "engine/log/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/rifle.h"
#include "game/rifles/aim_skin.h"
#include "game/shooting/aim_line.h"
#include "game/shooting/bullet.h"
#include "game/shooting/bullet_hole_maker.h"
#include "game/shooting/cartridge.h"
#include "game/shooting/sniper.h"

namespace quorl {

// A null scene means the static search is used instead of one scene's own. Both searches include
// inactive objects, so a part that is switched off at that moment is still found.
engine::SceneObject* RifleInjector::FindObject(std::string_view name) const {
  return scene ? scene->FindObjectIncludingInactive(name) : engine::Scene::FindIncludingInactive(name);
}

template <class T>
T* RifleInjector::FindOn(std::string_view name, std::string_view typeName) {
  engine::SceneObject* object = FindObject(name);
  T* component = object ? object->GetComponent<T>() : nullptr;
  // emplace reports true only when the name was not in the set yet, so a repeated Initialize()
  // does not log the same name again.
  if (!component && reportedMissing.emplace(name).second) {
    engine::Log::Warningf("[ RifleInjector ] no {} on \"{}\"{}; the rifle is not written there", typeName, name,
                          object ? "" : " (no such object)");
  }
  return component;
}

// Each run overwrites the references, so a part that has gone since the last run becomes null
// here. The sprite renderers are taken from the object of the component just found, not searched
// by name.
void RifleInjector::Initialize() {
  sniper = FindOn<Sniper>("Sniper", "Sniper");
  sniperView = sniper ? sniper->GetComponent<engine::SpriteRenderer>() : nullptr;
  cartridge = FindOn<Cartridge>("Cartridge", "Cartridge");
  bullet = FindOn<Bullet>("Bullet", "Bullet");
  horizontalAim = FindOn<AimLine>("HorizontalAimLine", "AimLine");
  horizontalAimSprite = horizontalAim ? horizontalAim->GetComponent<engine::SpriteRenderer>() : nullptr;
  verticalAim = FindOn<AimLine>("VerticalAimLine", "AimLine");
  verticalAimSprite = verticalAim ? verticalAim->GetComponent<engine::SpriteRenderer>() : nullptr;
  bulletHoleMaker = FindOn<BulletHoleMaker>("BulletHoleMaker", "BulletHoleMaker");
  projectile = FindOn<engine::TrailRenderer>("Projectile", "TrailRenderer");
  aimSkin = FindOn<AimSkin>("AimSkin", "AimSkin");
}

void RifleInjector::PutOn(const Rifle& rifle) {
  WriteBullet(rifle);
  if (Cartridge* c = cartridge.get()) c->SetCapacity(rifle.capacity);
  if (BulletHoleMaker* holes = bulletHoleMaker.get()) holes->defaultSprite = rifle.bulletHole;
  WriteAim(rifle);
  if (Sniper* s = sniper.get()) s->shootSound = rifle.shootSound;
  if (Bullet* b = bullet.get()) {
    b->hitSound = rifle.hitSound;
    b->missSound = rifle.missSound;
  }
  if (engine::TrailRenderer* trail = projectile.get()) trail->SetColorGradient(rifle.bulletTrail);
  // A rifle without a view of its own keeps the authored one.
  if (engine::SpriteRenderer* view = sniperView.get(); view && rifle.sniperView) view->SetSprite(rifle.sniperView);
  if (AimSkin* skin = aimSkin.get()) skin->PutOn(static_cast<int>(rifle.id));
}

// Speed and caliber live on the same component, so one null check covers both.
void RifleInjector::WriteBullet(const Rifle& rifle) {
  Bullet* b = bullet.get();
  if (!b) return;
  b->SetBulletSpeed(static_cast<float>(rifle.speed));
  b->SetBulletCaliber(rifle.caliber);
}

void RifleInjector::WriteAim(const Rifle& rifle) {
  if (engine::SpriteRenderer* sprite = horizontalAimSprite.get()) sprite->SetSprite(rifle.horizontalAim);
  if (engine::SpriteRenderer* sprite = verticalAimSprite.get()) sprite->SetSprite(rifle.verticalAim);
  if (AimLine* line = verticalAim.get()) line->aimSound = rifle.aimSound;
  if (AimLine* line = horizontalAim.get()) line->aimSound = rifle.aimSound;
}

// Undoes the skin alone; sprites, sounds, speed and capacity keep the last rifle's values until
// another PutOn() overwrites them.
void RifleInjector::TakeOff() {
  if (AimSkin* skin = aimSkin.get()) skin->TakeOff();
}

}  // namespace quorl
