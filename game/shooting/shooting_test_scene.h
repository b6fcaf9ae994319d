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
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/haptics.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/wav.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/challenge/challenge_bullet.h"
#include "game/challenge/game_mode.h"
#include "game/core/game.h"
#include "game/core/quorl_installer.h"
#include "game/core/rifle.h"
#include "game/core/stage.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "game/core/stage_selection.h"
#include "game/core/stage_transition.h"
#include "game/rifles/rifle_saver.h"
#include "game/shooting/aim_helper.h"
#include "game/shooting/aim_line.h"
#include "game/shooting/aim_tracker.h"
#include "game/shooting/bullet.h"
#include "game/shooting/cartridge.h"
#include "game/shooting/need_reload_signal.h"
#include "game/shooting/scope.h"
#include "game/shooting/sniper.h"
#include "game/shooting/tap_to_shoot_screen_button.h"
#include "game/targets/target_behaviour.h"
#include "lib/sound/sound_player.h"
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

// The stage page, reduced to its choice.
class PickedStage : public StageSelection {
 public:
  int selected = 1;
  int SelectedStage() const override { return selected; }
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

class ShootingScene {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  // Every stage's target sits here, with a 1 x 1 collider on layer 8.
  static constexpr engine::Vector3 kTargetPos{0.5f, 1.0f, 0};

  explicit ShootingScene(ShootingSceneOptions options = {}) : options_(std::move(options)) {
    engine::Log::ClearLines();
    engine::InstallPrefs(engine);
    engine::InstallTweens(engine);
    engine::InstallPhysics(engine);
    engine::InstallInput(engine).SetUIRaycaster(&raycaster);
    audio = &engine::InstallAudio(engine, engine::AudioBackendKind::Recording);
    haptics = &engine::InstallHaptics(engine, engine::HapticsBackendKind::Recording);
    engine::WavData blip;
    blip.samples.assign(441, 1000);
    for (const char* id : kSounds) audio->AddClip(id, blip);

    for (int i = 0; i < options_.stageCount; ++i) {
      auto record = std::make_unique<Stage>();
      record->target.name = "target" + std::to_string(i + 1);
      // Each stage sways about its own centres, so a rebind is visible.
      record->horizontalAim = {0, 2.0f + static_cast<float>(i)};
      record->verticalAim = {0.5f * static_cast<float>(i), 0};
      if (options_.aimAtTarget) {
        record->horizontalAim = {0, kTargetPos.y};
        record->verticalAim = {kTargetPos.x, 0};
        record->swayHorizontal = {0, 0};
        record->swayVertical = {0, 0};
      }
      design.stages.push_back(record.get());
      records.push_back(std::move(record));
    }
    for (int id = 1; id <= 2; ++id) {
      auto rifle = std::make_unique<Rifle>();
      rifle->id = static_cast<RifleID>(id);
      rifle->capacity = 15;
      rifle->caliber = 0.01f;
      rifleDesign.rifles.push_back(rifle.get());
      rifleRecords.push_back(std::move(rifle));
    }
  }

  void Build() {
    scene = engine.CreateScene("InGame");
    scene->BeginBuild();
    engine::SceneObject* gameObject = scene->CreateObject("Game");
    game = gameObject->AddComponent<Game>();
    gameMode = gameObject->AddComponent<GameMode>();
    gameMode->mode = options_.mode;

    if (!options_.controllerAfterScope) BuildController();

    engine::SceneObject* board = scene->CreateObject("StageTransition");
    transition = board->AddComponent<StageTransition>();
    transition->showOn = options_.showOn;
    board->CreateChild("TransitionGroup")->CreateChild("StageText");

    challengeBullet = scene->CreateObject("ChallengeBulletIcon")->AddComponent<ChallengeBullet>();

    engine::SceneObject* scopeObject = scene->CreateObject("RifleScope");
    scope = scopeObject->AddComponent<Scope>();
    horizontal = AddLine(scopeObject, "HorizontalAimLine", {0, 3.5f}, {0, 0.5f});
    vertical = AddLine(scopeObject, "VerticalAimLine", {3.5f, 0}, {0.5f, 0});

    if (options_.controllerAfterScope) BuildController();

    sniper = scene->CreateObject("Sniper")->AddComponent<Sniper>();
    engine::SceneObject* bulletObject = scene->CreateObject("Bullet");
    bulletSprite = bulletObject->AddComponent<engine::SpriteRenderer>();
    bullet = bulletObject->AddComponent<Bullet>();
    trail = bulletObject->CreateChild("Projectile")->AddComponent<engine::TrailRenderer>();
    cartridge = scene->CreateObject("Cartridge")->AddComponent<Cartridge>();
    rifleSaver = scene->CreateObject("RifleController")->AddComponent<RifleSaver>();
    rifleSaver->rifleDesign = &rifleDesign;
    tapToShoot = scene->CreateObject("TapToShoot")->AddComponent<TapToShootScreenButton>();

    engine::SceneObject* helperObject = scene->CreateObject("AimHelper");
    aimHelper = helperObject->AddComponent<AimHelper>();
    for (const char* part : {"AimHelperDot", "AimHelperVerticalCross", "AimHelperHorizontalCross"})
      helperObject->CreateChild(part)->AddComponent<engine::SpriteRenderer>();
    tracker = scene->CreateObject("AimTracker")->AddComponent<AimTracker>();

    engine::SceneObject* soundObject = scene->CreateObject("SoundPlayer");
    soundPlayer = soundObject->AddComponent<Orvo::Sound::SoundPlayer>();
    soundPlayer->effectAudioSource = "effects";
    for (const char* id : kSounds) {
      Orvo::Sound::SoundPlayer::Effect effect;
      effect.id = id;
      effect.clip.push_back(engine::SoundName{id});
      soundPlayer->effects.push_back(effect);
    }

    engine::SceneObject* cameraObject = scene->CreateObject("Main Camera");
    cameraObject->transform().SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();

    if (options_.withDialogs) {
      rateUs = scene->CreateObject("RateUs")->AddComponent<FakeDialog>();
      newGun = scene->CreateObject("NewGun")->AddComponent<FakeDialog>();
      aimSkin = scene->CreateObject("AimSkin")->AddComponent<FakeDialog>();
      engine::SceneObject* reload = scene->CreateObject("AdsReload");
      reloadButton = reload->AddComponent<FakeReloadButton>();
      reload->SetActive(false);
    }

    engine::SceneObject* installerObject = scene->CreateObject("Installer");
    installer = installerObject->AddComponent<QuorlInstaller>();
    installer->challengeBullet = challengeBullet;
    selection = installerObject->AddComponent<PickedStage>();
    installer->stageSelector = selection;
    if (options_.withButton) BuildButton();
    if (options_.extra) options_.extra(*scene);
    scene->EndBuild();
  }

  // Builds, starts the game and taps the surface; returns once the sniper
  // has re-armed the scope and the horizontal line sways.
  void StartAiming() {
    Build();
    Tick();
    game->StartGame();
    Tick();
    Tap();
    WaitUntil([this] { return scope->GetStatus() == Scope::Status::HorizontalAiming; });
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  // Game seconds at 1/60 s a frame.
  void TickSeconds(float seconds) { Tick(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // Ticks until `done` holds (at most `maxFrames`); false if it never did.
  bool WaitUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Tick();
    }
    return done();
  }
  // A tap at a screen point, delivered at the next frame.
  void Tap(engine::Vector2 screen = {540, 960}) {
    engine::PlatformEvent e;
    e.kind = engine::PlatformEvent::Kind::Tap;
    e.position = screen;
    engine.PushEvent(e);
    Tick();
  }
  // Both lines locked: the shot is fired (PlayShoot).
  void LockBoth() {
    Tap();
    Tick(3);
    Tap();
  }

  Game::Status Status() const { return game->GameStatus().Value(); }
  int Plays(const std::string& clip) const { return static_cast<int>(audio->recorder()->PlaysOf(clip).size()); }
  int Pulses(engine::HapticType type) const {
    int n = 0;
    for (const auto& p : haptics->recorder()->pulses())
      if (p.type == type) ++n;
    return n;
  }
  static bool Logged(const std::string& fragment) {
    for (const auto& line : engine::Log::Lines())
      if (line.find(fragment) != std::string::npos) return true;
    return false;
  }
  ProbeTarget* Target(int stageId) const { return targets[static_cast<size_t>(stageId - 1)]; }

  static constexpr const char* kSounds[] = {"reload", "wrong", "aim", "shoot", "hit", "miss"};

  engine::Engine engine;
  RectRaycaster raycaster;
  engine::Audio* audio = nullptr;
  engine::Haptics* haptics = nullptr;
  StageDesign design;
  std::vector<std::unique_ptr<Stage>> records;
  RifleDesign rifleDesign;
  std::vector<std::unique_ptr<Rifle>> rifleRecords;

  engine::Scene* scene = nullptr;
  Game* game = nullptr;
  GameMode* gameMode = nullptr;
  StageSaver* saver = nullptr;
  StageController* stage = nullptr;
  StageTransition* transition = nullptr;
  ChallengeBullet* challengeBullet = nullptr;
  Scope* scope = nullptr;
  AimLine* horizontal = nullptr;
  AimLine* vertical = nullptr;
  Sniper* sniper = nullptr;
  Bullet* bullet = nullptr;
  engine::SpriteRenderer* bulletSprite = nullptr;
  engine::TrailRenderer* trail = nullptr;
  Cartridge* cartridge = nullptr;
  RifleSaver* rifleSaver = nullptr;
  TapToShootScreenButton* tapToShoot = nullptr;
  AimHelper* aimHelper = nullptr;
  AimTracker* tracker = nullptr;
  Orvo::Sound::SoundPlayer* soundPlayer = nullptr;
  engine::Camera* camera = nullptr;
  QuorlInstaller* installer = nullptr;
  PickedStage* selection = nullptr;
  FakeDialog* rateUs = nullptr;
  FakeDialog* newGun = nullptr;
  FakeDialog* aimSkin = nullptr;
  FakeReloadButton* reloadButton = nullptr;
  engine::Button* button = nullptr;
  std::vector<ProbeTarget*> targets;

 private:
  AimLine* AddLine(engine::SceneObject* parent, const char* name, engine::Vector2 sway, engine::Vector2 swayRandom) {
    engine::SceneObject* o = parent->CreateChild(name);
    o->AddComponent<engine::SpriteRenderer>();
    auto* line = o->AddComponent<AimLine>();
    line->sway = sway;
    line->swayRandom = swayRandom;
    line->duration = 1.0f;
    // Out to the displacement and back: positive all through the segment.
    line->positiveSwayCurve = engine::AnimationCurve({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}});
    line->negativeSwayCurve = line->positiveSwayCurve;
    line->lockCurve = engine::AnimationCurve::Linear();
    return line;
  }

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
    engine::SceneObject* controller = scene->CreateObject("StageController");
    saver = controller->AddComponent<StageSaver>();
    saver->stageDesign = &design;
    stage = controller->AddComponent<StageController>();
    for (int i = 0; i < options_.stageCount; ++i) {
      engine::SceneObject* group = controller->CreateChild("Stage" + std::to_string(i + 1));
      group->SetActive(false);
      engine::SceneObject* targetObject = group->CreateChild("Target");
      targetObject->SetLayer(Bullet::kHitLayer);
      targetObject->transform().SetLocalPosition(kTargetPos);
      auto* t = targetObject->AddComponent<ProbeTarget>();
      t->stageData = records[static_cast<size_t>(i)].get();
      records[static_cast<size_t>(i)]->target.position = kTargetPos;
      targetObject->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
      stage->StageDesignGo.emplace_back(group);
      targets.push_back(t);
    }
  }

  ShootingSceneOptions options_;
};

}  // namespace quorl::testing
