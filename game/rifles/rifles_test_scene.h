// The shooting scene with the rifle parts of the game scene: "RifleController"
// carries the RifleController beside the RifleSaver, the sniper shows a view
// sprite, "BulletHoleMaker" and "AimSkin" (skins "1" and "3" by default)
// stand beside the scope. There are 22 rifle records whose every value
// differs from rifle to rifle.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "game/core/game_initer.h"
#include "game/rifles/aim_skin.h"
#include "game/rifles/rifle_controller.h"
#include "game/rifles/rifle_saver.h"
#include "game/shooting/bullet_hole_maker.h"
#include "game/shooting/shooting_test_scene.h"

namespace quorl::testing {

struct RifleSceneOptions {
  int rifleCount = kRifleCount;
  // Names of the skin objects under "AimSkin", in authored order.
  std::vector<std::string> skinNames = {"1", "3"};
  bool withIniter = false;
  GameMode::Mode mode = GameMode::Mode::nonereload;
  // Two taps make a hit (the lines stand on the target).
  bool aimAtTarget = false;
  // Called inside the build, after the rifle parts.
  std::function<void(engine::Scene&)> extra;
};

class RifleScene : public ShootingScene {
 public:
  explicit RifleScene(RifleSceneOptions options = {}) : ShootingScene(MakeOptions(this, options)), rifles(options) {
    // The shooting scene's two plain records give way to distinct ones.
    rifleDesign.rifles.clear();
    rifleRecords.clear();
    for (int id = 1; id <= rifles.rifleCount; ++id) AddDistinctRifle(id);
  }

  const Rifle& Record(int id) const { return *rifleRecords[static_cast<size_t>(id - 1)]; }
  engine::SceneObject* Skin(const std::string& name) const { return aimSkinObject->Find(name); }
  int Emits() const { return static_cast<int>(emitted.size()); }

  RifleController* controller = nullptr;
  AimSkin* skin = nullptr;
  engine::SceneObject* aimSkinObject = nullptr;
  engine::SpriteRenderer* sniperView = nullptr;
  BulletHoleMaker* holeMaker = nullptr;
  std::vector<RifleID> emitted;
  // Set before Build: the scene has no "BulletHoleMaker".
  bool removeHoleMaker = false;

 private:
  static ShootingSceneOptions MakeOptions(RifleScene* self, const RifleSceneOptions& o) {
    ShootingSceneOptions options;
    options.mode = o.mode;
    options.aimAtTarget = o.aimAtTarget;
    options.extra = [self](engine::Scene& s) { self->AddRifleParts(s); };
    return options;
  }

  void AddDistinctRifle(int id) {
    auto rifle = std::make_unique<Rifle>();
    const std::string n = std::to_string(id);
    rifle->id = static_cast<RifleID>(id);
    rifle->speed = 40 + 10 * id;
    rifle->capacity = 3 + id;
    rifle->caliber = 0.005f * static_cast<float>(id);
    rifle->bulletHole = engine::MakeRectSprite("hole" + n, {0.3f, 0.3f}, engine::Color{});
    rifle->horizontalAim = engine::MakeRectSprite("aimH" + n, {15, 0.2f}, engine::Color{});
    rifle->verticalAim = engine::MakeRectSprite("aimV" + n, {0.2f, 15}, engine::Color{});
    rifle->sniperView = engine::MakeRectSprite("sniper" + n, {2, 9}, engine::Color{});
    rifle->aimSound = "aim" + n;
    rifle->shootSound = "shoot" + n;
    rifle->hitSound = "hit" + n;
    rifle->missSound = "miss" + n;
    rifle->bulletTrail = engine::Gradient({{engine::Color{1, 0.04f * static_cast<float>(id), 0, 1}, 0}}, {{1, 0}});
    rifleDesign.rifles.push_back(rifle.get());
    rifleRecords.push_back(std::move(rifle));
  }

  void AddRifleParts(engine::Scene& s) {
    engine::SceneObject* rifleObject = s.FindObjectIncludingInactive("RifleController");
    controller = rifleObject->AddComponent<RifleController>();
    sniperView = sniper->sceneObject()->AddComponent<engine::SpriteRenderer>();
    if (!removeHoleMaker) holeMaker = s.CreateObject("BulletHoleMaker")->AddComponent<BulletHoleMaker>();
    aimSkinObject = s.CreateObject("AimSkin");
    skin = aimSkinObject->AddComponent<AimSkin>();
    for (const std::string& name : rifles.skinNames) skin->skins.emplace_back(aimSkinObject->CreateChild(name));
    if (rifles.withIniter) game->sceneObject()->AddComponent<GameIniter>();
    subscription = rifleSaver->savedCurrentRifleChangeStreamAsObservable().Subscribe(
        [this](const Rifle* r) { emitted.push_back(r->id); });
    if (rifles.extra) rifles.extra(s);
  }

  RifleSceneOptions rifles;
  engine::Subscription subscription;
};

}  // namespace quorl::testing
