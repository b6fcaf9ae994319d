// A headless game scene for the shooting tests, wired as the game scene is:
// "Game" (Game, GameMode), "StageController" (StageSaver, StageController,
// one group per stage with a "Target" child carrying a target and a box
// collider on layer 8), "StageTransition", the challenge bullet, "RifleScope"
// with its two aim lines, "Sniper", "Bullet" with its "Projectile" trail,
// "Cartridge", "RifleController" (RifleSaver), "TapToShoot", the aim helper
// and tracker, a sound player, a main camera and the installer. Sounds and
// haptics go to recorders; taps go through the engine's input.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/haptics.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/shooting/aim_helper.h"
#include "game/shooting/aim_tracker.h"
#include "game/shooting/need_reload_signal.h"
#include "game/targets/target_behaviour.h"
#include "game/testing/game_test_scene.h"
#include "lib/ui/showable.h"

namespace quorl::testing {

// A plain target that counts how often it is asked and answers as told; its
// best-grade point is `sAim` when set.
class ProbeTarget : public StaticTarget {
 public:
  bool condition = true;
  int conditionCalls = 0;
  engine::Ref<engine::SceneObject> sAim;
  bool IsHitCondition() override {
    ++conditionCalls;
    return condition;
  }
  engine::Transform* GetSAim() override { return sAim ? &sAim->transform() : StaticTarget::GetSAim(); }
};

// A dialog that is showing while told so.
class FakeDialog : public engine::Component, public Orvo::UI::IShowable {
 public:
  bool showing = false;
  int shows = 0;
  int hides = 0;
  void Show() override {
    showing = true;
    ++shows;
  }
  bool IsShowing() const override { return showing; }
  void Hide() override {
    showing = false;
    ++hides;
  }
};

class FakeReloadButton : public NeedReloadSignal {
 public:
  int anims = 0;
  void PlayNeedReloadAnim() override { ++anims; }
};

// Everything screen-side is "over the UI" inside this rectangle (pixels).
class RectRaycaster : public engine::UIRaycaster {
 public:
  engine::Rect rect{0, 0, 0, 0};
  bool IsPointerOverUI(engine::Vector2 p) const override {
    return p.x >= rect.x && p.x <= rect.x + rect.width && p.y >= rect.y && p.y <= rect.y + rect.height;
  }
};

struct ShootingSceneOptions {
  int stageCount = 3;
  GameMode::Mode mode = GameMode::Mode::nonereload;
  std::vector<int> showOn;
  // Objects "RateUs", "NewGun", "AimSkin" with fake dialogs, and "AdsReload"
  // (inactive) with a fake reload button.
  bool withDialogs = false;
  // The stage controller is built after the scope, so it follows the game
  // after it.
  bool controllerAfterScope = false;
  // Every stage's lines stand still on its target's centre (zero sway), so
  // two taps make a hit; otherwise they sway about points beside it.
  bool aimAtTarget = false;
  // A real UI: a canvas with a 300 x 300 pixel button in the bottom-left
  // corner, raycast by the UI system (instead of the test's rectangle).
  bool withButton = false;
  // Called inside the build, after everything else.
  std::function<void(engine::Scene&)> extra;
};

class ShootingScene : public GameTestScene {
 public:
  explicit ShootingScene(ShootingSceneOptions options = {}) : options_(std::move(options)) {
    engine::InstallPhysics(engine);
    engine::InstallInput(engine).SetUIRaycaster(&raycaster);
    InstallRecordedAudio(kSounds);
    haptics = &engine::InstallHaptics(engine, engine::HapticsBackendKind::Recording);

    for (int i = 0; i < options_.stageCount; ++i) {
      Stage& record = AddStageRecord();
      if (options_.aimAtTarget) {
        record.horizontalAim = {0, kTargetPos.y};
        record.verticalAim = {kTargetPos.x, 0};
        record.swayHorizontal = {0, 0};
        record.swayVertical = {0, 0};
      } else {
        // Each stage sways about its own centres, so a rebind is visible.
        record.horizontalAim = {0, 2.0f + static_cast<float>(i)};
        record.verticalAim = {0.5f * static_cast<float>(i), 0};
      }
    }
    for (int id = 1; id <= 2; ++id) AddRifleRecord(id);
  }

  void Build() {
    scene = engine.CreateScene("InGame");
    scene->BeginBuild();
    BuildGame(options_.mode);
    if (!options_.controllerAfterScope) BuildController();
    BuildStageTransition(options_.showOn);
    BuildChallengeBullet();
    BuildScope({0, 0.5f}, {0.5f, 0});
    if (options_.controllerAfterScope) BuildController();
    BuildShooter();

    engine::SceneObject* helperObject = scene->CreateObject("AimHelper");
    aimHelper = helperObject->AddComponent<AimHelper>();
    for (const char* part : {"AimHelperDot", "AimHelperVerticalCross", "AimHelperHorizontalCross"})
      helperObject->CreateChild(part)->AddComponent<engine::SpriteRenderer>();
    tracker = scene->CreateObject("AimTracker")->AddComponent<AimTracker>();

    BuildSoundPlayer(kSounds);
    BuildMainCamera(false);

    if (options_.withDialogs) {
      rateUs = scene->CreateObject("RateUs")->AddComponent<FakeDialog>();
      newGun = scene->CreateObject("NewGun")->AddComponent<FakeDialog>();
      aimSkin = scene->CreateObject("AimSkin")->AddComponent<FakeDialog>();
      engine::SceneObject* reload = scene->CreateObject("AdsReload");
      reloadButton = reload->AddComponent<FakeReloadButton>();
      reload->SetActive(false);
    }

    BuildInstaller(true);
    if (options_.withButton) BuildButton();
    if (options_.extra) options_.extra(*scene);
    scene->EndBuild();
  }

  // Builds, starts the game and taps the surface; returns once the sniper
  // has re-armed the scope and the horizontal line sways.
  void StartAiming() {
    Build();
    StartGameAndTap();
    WaitUntil([this] { return scope->GetStatus() == Scope::Status::HorizontalAiming; });
  }

  int Pulses(engine::HapticType type) const {
    int n = 0;
    for (const auto& p : haptics->recorder()->pulses())
      if (p.type == type) ++n;
    return n;
  }
  ProbeTarget* Target(int stageId) const { return targets[static_cast<size_t>(stageId - 1)]; }

  static constexpr std::initializer_list<const char*> kSounds = {"reload", "wrong", "aim", "shoot", "hit", "miss"};

  RectRaycaster raycaster;
  engine::Haptics* haptics = nullptr;
  AimHelper* aimHelper = nullptr;
  AimTracker* tracker = nullptr;
  FakeDialog* rateUs = nullptr;
  FakeDialog* newGun = nullptr;
  FakeDialog* aimSkin = nullptr;
  FakeReloadButton* reloadButton = nullptr;
  engine::Button* button = nullptr;
  std::vector<ProbeTarget*> targets;

 private:
  void BuildButton() {
    engine::InstallRenderer(engine, engine::RenderBackend::None).SetScreenSize(1080, 1920);
    engine::InstallUI(engine);
    engine::SceneObject* root = scene->CreateObject("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<engine::Canvas>();
    engine::SceneObject* o = root->CreateChild("Button");
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({300, 300});
    rt->SetAnchoredPosition({0, 0});
    auto* image = o->AddComponent<engine::Image>();
    button = o->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
  }

  void BuildController() {
    BuildStageController([this](engine::SceneObject& targetObject, size_t i) {
      PlaceOnHitLayer(targetObject);
      auto* t = targetObject.AddComponent<ProbeTarget>();
      t->stageData = records[i].get();
      records[i]->target.position = kTargetPos;
      targetObject.AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
      targets.push_back(t);
    });
  }

  ShootingSceneOptions options_;
};

}  // namespace quorl::testing
