// Carries the equipped rifle's design record into the shooting components.
//
// Initialize() finds, by scene-object name, the components it writes into:
//
//   Sniper          "Sniper"            (and its sprite renderer: the view)
//   Cartridge       "Cartridge"
//   Bullet          "Bullet"
//   AimLine         "HorizontalAimLine" (and its sprite renderer)
//   AimLine         "VerticalAimLine"   (and its sprite renderer)
//   BulletHoleMaker "BulletHoleMaker"
//   TrailRenderer   "Projectile"        (the flying bullet's trail)
//   AimSkin         "AimSkin"
//
// It may run many times (the installer initialises one shared instance once
// per table entry); a component it cannot find is logged the first time only,
// and PutOn skips what is missing.
//
// PutOn writes, in order: the bullet's speed and calibre, the magazine
// capacity, the hole sprite, both aim-line sprites, the aim, shot, hit and
// miss sounds, the trail gradient, the sniper's view, then the skin.
// TakeOff takes the skin off.
//
// The table (RifleInjectors) holds one injector per rifle id, at id - 1, so
// a rifle can get an injector class of its own.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ref.h"

namespace engine {
class Scene;
class SceneObject;
class SpriteRenderer;
class TrailRenderer;
}  // namespace engine

namespace quorl {

class AimLine;
class AimSkin;
class Bullet;
class BulletHoleMaker;
class Cartridge;
class Rifle;
class Sniper;

class RifleInjector {
 public:
  // Looks the objects up in `scene`, or in every loaded scene when null.
  explicit RifleInjector(const engine::Scene* scene = nullptr) : scene(scene) {}
  virtual ~RifleInjector() = default;
  RifleInjector(const RifleInjector&) = delete;
  RifleInjector& operator=(const RifleInjector&) = delete;

  virtual void Initialize();
  virtual void PutOn(const Rifle& rifle);
  virtual void TakeOff();

 protected:
  engine::Ref<Sniper> sniper;
  engine::Ref<engine::SpriteRenderer> sniperView;
  engine::Ref<Cartridge> cartridge;
  engine::Ref<Bullet> bullet;
  engine::Ref<AimLine> horizontalAim;
  engine::Ref<engine::SpriteRenderer> horizontalAimSprite;
  engine::Ref<AimLine> verticalAim;
  engine::Ref<engine::SpriteRenderer> verticalAimSprite;
  engine::Ref<BulletHoleMaker> bulletHoleMaker;
  engine::Ref<engine::TrailRenderer> projectile;
  engine::Ref<AimSkin> aimSkin;

 private:
  engine::SceneObject* FindObject(std::string_view name) const;
  // The component T on the object `name`, or null (logged once per name).
  template <class T>
  T* FindOn(std::string_view name, std::string_view typeName);
  void WriteBullet(const Rifle& rifle);
  void WriteAim(const Rifle& rifle);

  const engine::Scene* scene;
  std::set<std::string, std::less<>> reportedMissing;
};

// The injector every rifle uses unless it has its own.
class DefaultRifleInjector : public RifleInjector {
 public:
  using RifleInjector::RifleInjector;
};

// The injector table, indexed by rifle id - 1; bound in the scene's injector.
using RifleInjectors = std::vector<RifleInjector*>;

}  // namespace quorl
