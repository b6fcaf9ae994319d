// A headless game scene for the bullet-hole tests: the target scene (game
// core, shooting, results) with the pieces the holes need, wired as the game
// scene has them:
//   "***PoolContainer" with the pools "BulletHole" and "Dust" (templates
//     test/hole and test/dust, a 0.1 s puff whose particles live 0.3 s),
//   "BulletHoleMaker" with the UI hole pool "UIBulletHolePool" (on the canvas),
//   a canvas on the interface root, and on the result panel "TargetPaper":
//     full screen width, 700 high, with "RotationGroup" holding
//     "TargetMarkImage" and "UIBulletHolesRoot".
// Every stage names the default hole "img_hole", so the equipped rifle's
// "hole_rifle" shows; StageSetup's own hole, when given, replaces it.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/render/particle_system.h"
#include "engine/render/register.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/register.h"
#include "game/shooting/bullet_hole_maker.h"
#include "game/shooting/target_paper.h"
#include "game/targets/target_test_scene.h"
#include "lib/pool/object_pool.h"
#include "lib/pool/particle_player.h"
#include "lib/pool/pool.h"
#include "lib/pool/pool_register.h"

namespace quorl::testing {

struct BulletHoleSceneOptions {
  TargetSceneOptions target;
  // The logical screen; 0 keeps the engine's 1080 x 1920 without a renderer.
  int screenWidth = 0;
  int screenHeight = 0;
  bool withContainer = true;
  bool withPools = true;
};

class BulletHoleScene : public TargetScene {
 public:
  static std::shared_ptr<engine::Sprite> HoleSprite(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->size = {0.4f, 0.4f};
    return sprite;
  }

  explicit BulletHoleScene(BulletHoleSceneOptions options = {})
      : TargetScene(WithExtras(options.target, this)), options_(std::move(options)) {
    if (options_.screenWidth > 0) {
      engine::RenderOptions render;
      render.logicalWidth = options_.screenWidth;
      render.logicalHeight = options_.screenHeight;
      engine::InstallRenderer(engine, render);
    }
    engine::RegisterRenderComponents(registry);
    engine::RegisterUIComponents(registry);
    Orvo::Pool::RegisterPoolComponents(registry);
    engine::Assets& assets = engine::Assets::Install(engine, "", registry);
    assets.AddSource("templates/test/hole.json",
                     R"({"name": "Hole", "components": [{"type": "SpriteRenderer", "sortingOrder": 40}]})");
    assets.AddSource("templates/test/dust.json", R"({"name": "Puff", "components": [
        {"type": "ParticleSystem", "main": {"startLifetime": 0.3}, "emission": {"rateOverTime": 100}},
        {"type": "ParticlePlayer", "stopAfter": 0.1}]})");
    assets.AddSource("templates/test/ui_hole.json", R"({"name": "UIHole", "components": [
        {"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]})");
    for (auto& record : records) record->target.bulletHole = sceneHole;
    rifleRecords[0]->bulletHole = rifleHole;
  }

  // Where both lines lock from the next aiming on.
  void AimAt(engine::Vector2 aim) {
    horizontal->aim = {0, aim.y};
    vertical->aim = {aim.x, 0};
  }
  // Builds and starts with stage 1's lines locking at `aim`.
  void StartAimingAt(engine::Vector2 aim) {
    SetAim(1, aim);
    StartAiming();
  }
  // Shoots at `aim` and waits for the outcome; true on a hit. A line reads
  // its aim when it starts, so a shot while the first line already sways
  // keeps that line's aim.
  bool ShootAt(engine::Vector2 aim) {
    AimAt(aim);
    WaitForAiming();
    return Shoot();
  }
  // The pooled scene objects now in use.
  int ActiveOf(const char* pool) const {
    Orvo::Pool::ObjectPool* p = container ? container->GetPool(pool) : nullptr;
    return p ? p->ActiveCount() : 0;
  }
  engine::Vector2 ScreenOf(const engine::SceneObject& o) const {
    const engine::Vector3 p = o.transform().position();
    return {p.x, p.y};
  }
  engine::Vector2 MarkScreen() const { return ScreenOf(*paper->GetTargetMarkTrans()); }

  engine::ComponentRegistry registry;
  std::shared_ptr<engine::Sprite> sceneHole = HoleSprite("img_hole");
  std::shared_ptr<engine::Sprite> rifleHole = HoleSprite("hole_rifle");
  std::shared_ptr<engine::Sprite> authoredHole = HoleSprite("hole_authored");

  Orvo::Pool::PoolContainer* container = nullptr;
  Orvo::Pool::ObjectPool* uiPool = nullptr;
  BulletHoleMaker* maker = nullptr;
  TargetPaper* paper = nullptr;
  engine::RectTransform* paperRect = nullptr;
  engine::SceneObject* rotationGroup = nullptr;
  engine::SceneObject* holesRoot = nullptr;

 private:
  static TargetSceneOptions WithExtras(TargetSceneOptions target, BulletHoleScene* self) {
    target.extra = [self](TargetScene&) { self->BuildHoles(); };
    return target;
  }

  template <class T>
  static T* Rect(engine::SceneObject& o) {
    auto* rect = o.GetComponent<engine::RectTransform>();
    if (!rect) rect = o.AddComponent<engine::RectTransform>();
    if constexpr (std::is_same_v<T, engine::RectTransform>) {
      return rect;
    } else {
      return o.AddComponent<T>();
    }
  }
  static void Stretch(engine::RectTransform& rect) {
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
  }
  static engine::SceneObject* AddPool(engine::SceneObject& parent, const char* name, const char* tpl, int count,
                                      bool marked) {
    engine::SceneObject* o = parent.CreateChild(name);
    auto* pool = o->AddComponent<Orvo::Pool::ObjectPool>();
    pool->objectTemplate = tpl;
    pool->count = count;
    if (marked) o->AddComponent<Orvo::Pool::Pool>();
    return o;
  }

  void BuildHoles() {
    if (options_.withContainer) {
      engine::SceneObject* pools = scene->CreateObject(Orvo::Pool::PoolContainer::kSceneObjectName);
      container = pools->AddComponent<Orvo::Pool::PoolContainer>();
      if (options_.withPools) {
        AddPool(*pools, "BulletHole", "test/hole", 2, true);
        AddPool(*pools, "Dust", "test/dust", 2, true);
      }
    }
    // The interface root becomes the canvas.
    engine::SceneObject* flow = uiFlow->sceneObject();
    Rect<engine::RectTransform>(*flow);
    flow->AddComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
    flow->AddComponent<engine::Canvas>();
    Stretch(*Rect<engine::RectTransform>(*resultPanel));

    engine::SceneObject* uiPoolObject = AddPool(*flow, "UIBulletHolePool", "test/ui_hole", 3, false);
    Stretch(*Rect<engine::RectTransform>(*uiPoolObject));
    uiPool = uiPoolObject->GetComponent<Orvo::Pool::ObjectPool>();

    engine::SceneObject* paperObject = resultPanel->CreateChild("TargetPaper");
    paperRect = Rect<engine::RectTransform>(*paperObject);
    paperRect->SetAnchorMin({0, 0.5f});
    paperRect->SetAnchorMax({1, 0.5f});
    paperRect->SetSizeDelta({0, 700});
    paperRect->SetAnchoredPosition({0, -40});
    paper = paperObject->AddComponent<TargetPaper>();
    rotationGroup = paperObject->CreateChild("RotationGroup");
    Rect<engine::RectTransform>(*rotationGroup)->SetSizeDelta({560, 680});
    engine::SceneObject* mark = rotationGroup->CreateChild("TargetMarkImage");
    Rect<engine::Image>(*mark);
    holesRoot = rotationGroup->CreateChild("UIBulletHolesRoot");
    Stretch(*Rect<engine::RectTransform>(*holesRoot));

    maker = scene->CreateObject("BulletHoleMaker")->AddComponent<BulletHoleMaker>();
    maker->uiBulletHolePool = uiPool;
    maker->defaultSprite = sceneHole;
  }

  BulletHoleSceneOptions options_;
};

}  // namespace quorl::testing
