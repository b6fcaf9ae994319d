// A headless game scene for the target and result tests, wired as the game
// scene is: the game core, the scope with both aim lines, the sniper, the
// bullet, the cartridge, the tap-to-shoot surface, the camera with its mover,
// a sound player with recorded sounds, the grade saver, and the interface
// (in-game group with the stage text, retry panel, result panel with the
// buttons, grade, result text and fanfare, pause panel).
//
// Every stage sways by nothing, so the two taps lock the aim exactly at the
// stage's centres: aim = (verticalAim.x, horizontalAim.y). A stage's target
// is built by its StageSpec; the default is a StaticTarget with a 1 x 1
// collider on layer 8 at kTargetPos.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/wav.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/challenge/challenge_bullet.h"
#include "game/challenge/game_mode.h"
#include "game/core/camera_mover.h"
#include "game/core/game.h"
#include "game/core/quorl_installer.h"
#include "game/core/rifle.h"
#include "game/core/stage.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "game/core/stage_selection.h"
#include "game/core/stage_transition.h"
#include "game/results/fanfare.h"
#include "game/results/grade_point.h"
#include "game/results/grade_result.h"
#include "game/results/grade_saver.h"
#include "game/results/next_or_coming_soon.h"
#include "game/results/result_buttons.h"
#include "game/results/result_text.h"
#include "game/results/stage_text.h"
#include "game/results/ui_flow.h"
#include "game/rifles/rifle_saver.h"
#include "game/shooting/aim_line.h"
#include "game/shooting/bullet.h"
#include "game/shooting/cartridge.h"
#include "game/shooting/scope.h"
#include "game/shooting/sniper.h"
#include "game/shooting/tap_to_shoot_screen_button.h"
#include "game/targets/target_behaviour.h"
#include "lib/sound/sound_player.h"

namespace quorl::testing {

class PickedStagePage : public StageSelection {
 public:
  int selected = 1;
  int SelectedStage() const override { return selected; }
};

// Builds a stage's target on its "Target" object (already on layer 8 at
// kTargetPos) and returns it.
using TargetMaker = std::function<TargetBehaviour*(engine::SceneObject& targetObject)>;

struct StageSpec {
  TargetMaker make;              // null: a StaticTarget with the default collider
  engine::Vector2 aim{0.5f, 1};  // where the two taps lock
};

struct TargetSceneOptions {
  std::vector<StageSpec> stages = std::vector<StageSpec>(3);
  GameMode::Mode mode = GameMode::Mode::nonereload;
};

class TargetScene {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr engine::Vector3 kTargetPos{0.5f, 1.0f, 0};
  static constexpr const char* kSounds[] = {"reload", "wrong", "aim", "shoot", "hit", "miss", "click", "ding"};

  // Adds the default 1 x 1 collider to a target object.
  static void AddCollider(engine::SceneObject& o, engine::Vector2 size = {1, 1}) {
    o.AddComponent<engine::BoxCollider2D>()->SetSize(size);
  }
  // A GradePoint child "Grade" at `centre` (local) with rings of the radii
  // along +x.
  static GradePoint* AddGradePoint(engine::SceneObject& target, engine::Vector3 centre, float s, float a, float b) {
    engine::SceneObject* g = target.CreateChild("Grade");
    g->transform().SetLocalPosition(centre);
    auto* point = g->AddComponent<GradePoint>();
    g->CreateChild("X");
    g->CreateChild("S")->transform().SetLocalPosition({s, 0, 0});
    g->CreateChild("A")->transform().SetLocalPosition({a, 0, 0});
    g->CreateChild("B")->transform().SetLocalPosition({b, 0, 0});
    return point;
  }

  explicit TargetScene(TargetSceneOptions options = {}) : options_(std::move(options)) {
    engine::Log::ClearLines();
    engine::InstallPrefs(engine);
    engine::InstallTweens(engine);
    engine::InstallPhysics(engine);
    engine::InstallInput(engine);
    audio = &engine::InstallAudio(engine, engine::AudioBackendKind::Recording);
    engine::WavData blip;
    blip.samples.assign(441, 1000);
    for (const char* id : kSounds) audio->AddClip(id, blip);

    for (size_t i = 0; i < options_.stages.size(); ++i) {
      auto record = std::make_unique<Stage>();
      record->target.name = "target" + std::to_string(i + 1);
      record->target.mDistance = 100 + 10 * static_cast<int>(i);
      record->target.position = kTargetPos;
      record->swayHorizontal = {0, 0};
      record->swayVertical = {0, 0};
      SetAim(*record, options_.stages[i].aim);
      design.stages.push_back(record.get());
      records.push_back(std::move(record));
    }
    auto rifle = std::make_unique<Rifle>();
    rifle->id = static_cast<RifleID>(1);
    rifle->capacity = 15;
    rifle->caliber = 0.01f;
    rifleDesign.rifles.push_back(rifle.get());
    rifleRecords.push_back(std::move(rifle));
  }

  static void SetAim(Stage& record, engine::Vector2 aim) {
    record.horizontalAim = {0, aim.y};
    record.verticalAim = {aim.x, 0};
  }
  void SetAim(int stageId, engine::Vector2 aim) { SetAim(*records[static_cast<size_t>(stageId - 1)], aim); }

  void Build() {
    scene = engine.CreateScene("InGame");
    scene->BeginBuild();
    engine::SceneObject* gameObject = scene->CreateObject("Game");
    game = gameObject->AddComponent<Game>();
    gameMode = gameObject->AddComponent<GameMode>();
    gameMode->mode = options_.mode;
    BuildController();

    engine::SceneObject* board = scene->CreateObject("StageTransition");
    transition = board->AddComponent<StageTransition>();
    board->CreateChild("TransitionGroup")->CreateChild("StageText");
    challengeBullet = scene->CreateObject("ChallengeBulletIcon")->AddComponent<ChallengeBullet>();

    engine::SceneObject* scopeObject = scene->CreateObject("RifleScope");
    scope = scopeObject->AddComponent<Scope>();
    AddLine(*scopeObject, "HorizontalAimLine", {0, 3.5f});
    AddLine(*scopeObject, "VerticalAimLine", {3.5f, 0});
    sniper = scene->CreateObject("Sniper")->AddComponent<Sniper>();
    engine::SceneObject* bulletObject = scene->CreateObject("Bullet");
    bulletObject->AddComponent<engine::SpriteRenderer>();
    bullet = bulletObject->AddComponent<Bullet>();
    bulletObject->CreateChild("Projectile")->AddComponent<engine::TrailRenderer>();
    scene->CreateObject("Cartridge")->AddComponent<Cartridge>();
    scene->CreateObject("RifleController")->AddComponent<RifleSaver>()->rifleDesign = &rifleDesign;
    scene->CreateObject("TapToShoot")->AddComponent<TapToShootScreenButton>();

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
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<CameraMover>();

    gradeSaver = scene->CreateObject("GradeSaver")->AddComponent<GradeSaver>();
    BuildInterface();

    engine::SceneObject* installerObject = scene->CreateObject("Installer");
    auto* installer = installerObject->AddComponent<QuorlInstaller>();
    installer->challengeBullet = challengeBullet;
    page = installerObject->AddComponent<PickedStagePage>();
    installer->stageSelector = page;
    scene->EndBuild();
  }

  // Builds, starts the game and taps the surface; returns once the
  // horizontal line aims.
  void StartAiming() {
    Build();
    Tick();
    game->StartGame();
    Tick();
    Tap();
    WaitForAiming();
  }
  bool WaitForAiming() {
    return WaitUntil([this] {
      return Status() == Game::Status::PlayAiming && scope->GetStatus() == Scope::Status::HorizontalAiming;
    });
  }
  // Locks both lines and waits for the shot's outcome; true on a hit.
  bool Shoot() {
    Tap();
    Tick(3);
    Tap();
    WaitUntil([this] { return Status() == Game::Status::PlayHit || Status() == Game::Status::PlayMiss; });
    return Status() == Game::Status::PlayHit;
  }
  // Waits until the result panel is up and its buttons are set.
  bool WaitForResult() {
    return WaitUntil([this] { return resultPanel->activeSelf() && Status() == Game::Status::StageEnd; }, 900);
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  void TickSeconds(float seconds) { Tick(static_cast<int>(seconds * 60.0f + 0.5f)); }
  bool WaitUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Tick();
    }
    return done();
  }
  void Tap(engine::Vector2 screen = {540, 960}) {
    engine::PlatformEvent e;
    e.kind = engine::PlatformEvent::Kind::Tap;
    e.position = screen;
    engine.PushEvent(e);
    Tick();
  }

  Game::Status Status() const { return game->GameStatus().Value(); }
  int Plays(const std::string& clip) const { return static_cast<int>(audio->recorder()->PlaysOf(clip).size()); }
  TargetBehaviour* Target(int stageId) const { return targets[static_cast<size_t>(stageId - 1)]; }
  int CurrentStage() const { return saver->SavedCurrentStageID(); }
  static bool Active(const engine::SceneObject* o) { return o && o->activeInHierarchy(); }

  engine::Engine engine;
  engine::Audio* audio = nullptr;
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
  Sniper* sniper = nullptr;
  Bullet* bullet = nullptr;
  Orvo::Sound::SoundPlayer* soundPlayer = nullptr;
  GradeSaver* gradeSaver = nullptr;
  PickedStagePage* page = nullptr;
  std::vector<TargetBehaviour*> targets;

  // The interface.
  UIFlow* uiFlow = nullptr;
  engine::SceneObject* lobby = nullptr;
  engine::SceneObject* inGame = nullptr;
  engine::SceneObject* retryPanel = nullptr;
  engine::SceneObject* resultPanel = nullptr;
  engine::SceneObject* pausePanel = nullptr;
  engine::SceneObject* retryButton = nullptr;
  engine::SceneObject* nextButton = nullptr;
  engine::SceneObject* nextRetryButton = nullptr;
  engine::SceneObject* comingSoonButton = nullptr;
  engine::Image* letter = nullptr;
  engine::SceneObject* missMark = nullptr;
  engine::RectTransform* medal = nullptr;
  engine::Text* resultText = nullptr;
  engine::Text* stageText = nullptr;
  engine::SceneObject* fanfareTexture = nullptr;
  engine::SceneObject* fanfareCam = nullptr;
  std::vector<SpritePtr> letters;

  void Click(engine::SceneObject* button) { button->GetComponent<engine::Button>()->Click(); }

 private:
  void AddLine(engine::SceneObject& parent, const char* name, engine::Vector2 sway) {
    engine::SceneObject* o = parent.CreateChild(name);
    o->AddComponent<engine::SpriteRenderer>();
    auto* line = o->AddComponent<AimLine>();
    line->sway = sway;
    line->duration = 1.0f;
    line->positiveSwayCurve = engine::AnimationCurve({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}});
    line->negativeSwayCurve = line->positiveSwayCurve;
    line->lockCurve = engine::AnimationCurve::Linear();
  }

  void BuildController() {
    engine::SceneObject* controller = scene->CreateObject("StageController");
    saver = controller->AddComponent<StageSaver>();
    saver->stageDesign = &design;
    stage = controller->AddComponent<StageController>();
    for (size_t i = 0; i < options_.stages.size(); ++i) {
      engine::SceneObject* group = controller->CreateChild("Stage" + std::to_string(i + 1));
      group->SetActive(false);
      engine::SceneObject* targetObject = group->CreateChild("Target");
      targetObject->SetLayer(Bullet::kHitLayer);
      targetObject->transform().SetLocalPosition(kTargetPos);
      TargetBehaviour* t = nullptr;
      if (options_.stages[i].make) {
        t = options_.stages[i].make(*targetObject);
      } else {
        t = targetObject->AddComponent<StaticTarget>();
        AddCollider(*targetObject);
      }
      t->stageData = records[i].get();
      stage->StageDesignGo.emplace_back(group);
      targets.push_back(t);
    }
  }

  template <class T>
  T* UI(engine::SceneObject& o) {
    if (!o.GetComponent<engine::RectTransform>()) o.AddComponent<engine::RectTransform>();
    return o.AddComponent<T>();
  }

  engine::SceneObject* AddButton(engine::SceneObject& parent, const char* name) {
    engine::SceneObject* b = parent.CreateChild(name);
    UI<engine::Image>(*b);
    b->AddComponent<engine::Button>();
    return b;
  }

  void BuildInterface() {
    for (const char* name : {"S", "A", "B", "C"}) {
      auto sprite = std::make_shared<engine::Sprite>();
      sprite->name = std::string("grade_") + name;
      sprite->size = {2.5f, 1};
      letters.push_back(sprite);
    }
    engine::SceneObject* flow = scene->CreateObject("UIFlow");
    uiFlow = flow->AddComponent<UIFlow>();
    lobby = flow->CreateChild("Lobby");
    inGame = flow->CreateChild("InGameUI");
    engine::SceneObject* label = inGame->CreateChild("StageLabel");
    stageText = UI<engine::Text>(*label);
    label->AddComponent<StageText>();
    retryPanel = flow->CreateChild("RetryPanel");
    retryPanel->AddComponent<Retry>();
    pausePanel = flow->CreateChild("Pause");

    resultPanel = flow->CreateChild("Result");
    auto* grade = resultPanel->AddComponent<GradeResult>();
    engine::SceneObject* medalObject = resultPanel->CreateChild("GradeResultMedal");
    medal = medalObject->AddComponent<engine::RectTransform>();
    medal->SetAnchoredPosition({0, 300});
    engine::SceneObject* letterObject = medalObject->CreateChild("Letter");
    letter = UI<engine::Image>(*letterObject);
    missMark = medalObject->CreateChild("Miss");
    grade->abcdSprite = letter;
    grade->miss = missMark;
    grade->successABCD = letters;
    engine::SceneObject* textObject = resultPanel->CreateChild("ResultText");
    resultText = UI<engine::Text>(*textObject);
    textObject->AddComponent<ResultText>();
    auto* fanfare = resultPanel->AddComponent<Fanfare>();
    fanfareTexture = resultPanel->CreateChild("FanfareTexture");
    fanfareCam = resultPanel->CreateChild("UIParticleCam");
    fanfare->renderTexture = fanfareTexture;
    fanfare->uiParticleCam = fanfareCam;

    engine::SceneObject* buttons = resultPanel->CreateChild("NextOrCommingSoon");
    buttons->AddComponent<NextOrComingSoon>();
    retryButton = AddButton(*buttons, "RetryButton");
    retryButton->AddComponent<RetryButton>();
    nextButton = AddButton(*buttons, "NextButton");
    nextButton->AddComponent<NextButton>();
    nextRetryButton = AddButton(*buttons, "NextRetryButton");
    nextRetryButton->AddComponent<RetryButton>();
    comingSoonButton = AddButton(*buttons, "ComingSoonButton");
    comingSoonButton->AddComponent<ComingSoonButton>();

    uiFlow->LobbyUIGo = lobby;
    uiFlow->InGameUIGo = {inGame};
    uiFlow->Retry = retryPanel;
    uiFlow->ResultUIGo = resultPanel;
    uiFlow->PauseUIGo = pausePanel;
  }

  TargetSceneOptions options_;
};

}  // namespace quorl::testing
