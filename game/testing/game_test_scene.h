// What the headless game scenes of the tests share: the engine with prefs and
// tweens, the stage and rifle records, stepping frames and tapping, and one
// builder per part of the game scene, each naming and wiring its objects as
// the game scene does. A test scene calls the builders it needs, in the order
// its objects stand in the scene (that order is the order of onCreate and of
// the subscriptions made there).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/wav.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/math/curve.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_engine.h"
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
#include "game/rifles/rifle_saver.h"
#include "game/shooting/aim_line.h"
#include "game/shooting/bullet.h"
#include "game/shooting/cartridge.h"
#include "game/shooting/scope.h"
#include "game/shooting/sniper.h"
#include "game/shooting/tap_to_shoot_screen_button.h"
#include "lib/sound/sound_player.h"

namespace quorl::testing {

// The stage page, reduced to its choice.
class PickedStage : public StageSelection {
 public:
  int selected = 1;
  int SelectedStage() const override { return selected; }
};

class GameTestScene {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  // Where the scenes that shoot put every stage's target (on the hit layer).
  static constexpr engine::Vector3 kTargetPos{0.5f, 1.0f, 0};

  // `config`: a data folder keeps Prefs on disk, for tests that restart on it.
  explicit GameTestScene(engine::EngineConfig config = {}) : engine(std::move(config)) {
    engine::Log::ClearLines();
    engine::InstallPrefs(engine);
    engine::InstallTweens(engine);
  }
  GameTestScene(const GameTestScene&) = delete;
  GameTestScene& operator=(const GameTestScene&) = delete;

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
  // In the built scene: starts the game and taps the surface, so the first
  // stage starts.
  void StartGameAndTap() {
    Tick();
    game->StartGame();
    Tick();
    Tap();
  }
  // Both lines locked: the shot is fired (PlayShoot).
  void LockBoth() {
    Tap();
    Tick(3);
    Tap();
  }

  Game::Status Status() const { return game->GameStatus().Value(); }
  int Plays(const std::string& clip) const { return static_cast<int>(audio->recorder()->PlaysOf(clip).size()); }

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
  AimLine* horizontal = nullptr;
  AimLine* vertical = nullptr;
  Sniper* sniper = nullptr;
  Bullet* bullet = nullptr;
  engine::SpriteRenderer* bulletSprite = nullptr;
  engine::TrailRenderer* trail = nullptr;
  Cartridge* cartridge = nullptr;
  RifleSaver* rifleSaver = nullptr;
  TapToShootScreenButton* tapToShoot = nullptr;
  Orvo::Sound::SoundPlayer* soundPlayer = nullptr;
  engine::Camera* camera = nullptr;
  CameraMover* cameraMover = nullptr;
  QuorlInstaller* installer = nullptr;
  PickedStage* selection = nullptr;

 protected:
  // The next stage's record, named "target<id>".
  Stage& AddStageRecord() {
    auto record = std::make_unique<Stage>();
    record->target.name = "target" + std::to_string(records.size() + 1);
    Stage& added = *record;
    design.stages.push_back(record.get());
    records.push_back(std::move(record));
    return added;
  }
  void AddRifleRecord(int id) {
    auto rifle = std::make_unique<Rifle>();
    rifle->id = static_cast<RifleID>(id);
    rifle->capacity = 15;
    rifle->caliber = 0.01f;
    rifleDesign.rifles.push_back(rifle.get());
    rifleRecords.push_back(std::move(rifle));
  }

  // The recording audio back end, with a short blip for each clip.
  void InstallRecordedAudio(std::initializer_list<const char*> clips) {
    audio = &engine::InstallAudio(engine, engine::AudioBackendKind::Recording);
    engine::WavData blip;
    blip.samples.assign(441, 1000);
    for (const char* id : clips) audio->AddClip(id, blip);
  }

  // "Game": Game and GameMode.
  void BuildGame(GameMode::Mode mode) {
    engine::SceneObject* gameObject = scene->CreateObject("Game");
    game = gameObject->AddComponent<Game>();
    gameMode = gameObject->AddComponent<GameMode>();
    gameMode->mode = mode;
  }

  // "StageController": the stage saver on `design`, a `Controller`, and one
  // inactive group "Stage<id>" per record with a child "Target" that
  // `addTarget` equips for the record at that index. Returns the groups.
  template <class Controller = StageController>
  std::vector<engine::SceneObject*> BuildStageController(
      const std::function<void(engine::SceneObject& target, size_t index)>& addTarget) {
    engine::SceneObject* controller = scene->CreateObject("StageController");
    saver = controller->AddComponent<StageSaver>();
    saver->stageDesign = &design;
    stage = controller->AddComponent<Controller>();
    std::vector<engine::SceneObject*> groups;
    for (size_t i = 0; i < records.size(); ++i) {
      engine::SceneObject* group = controller->CreateChild("Stage" + std::to_string(i + 1));
      group->SetActive(false);
      addTarget(*group->CreateChild("Target"), i);
      stage->StageDesignGo.emplace_back(group);
      groups.push_back(group);
    }
    return groups;
  }
  // A target object where the bullet can hit it: on the hit layer at kTargetPos.
  static void PlaceOnHitLayer(engine::SceneObject& target) {
    target.SetLayer(Bullet::kHitLayer);
    target.transform().SetLocalPosition(kTargetPos);
  }

  // "StageTransition" with its "TransitionGroup"; returns the board's
  // "StageText" object.
  engine::SceneObject* BuildStageTransition(const std::vector<int>& showOn = {}) {
    engine::SceneObject* board = scene->CreateObject("StageTransition");
    transition = board->AddComponent<StageTransition>();
    transition->showOn = showOn;
    return board->CreateChild("TransitionGroup")->CreateChild("StageText");
  }

  // "ChallengeBulletIcon" with the challenge bullet; returns the object.
  engine::SceneObject* BuildChallengeBullet() {
    engine::SceneObject* icon = scene->CreateObject("ChallengeBulletIcon");
    challengeBullet = icon->AddComponent<ChallengeBullet>();
    return icon;
  }

  // "RifleScope" with "HorizontalAimLine" and "VerticalAimLine", swaying 3.5
  // out along their axes by the authored curve, each by up to its random
  // extra.
  void BuildScope(engine::Vector2 horizontalRandom = {}, engine::Vector2 verticalRandom = {}) {
    engine::SceneObject* scopeObject = scene->CreateObject("RifleScope");
    scope = scopeObject->AddComponent<Scope>();
    horizontal = AddAimLine(*scopeObject, "HorizontalAimLine", {0, 3.5f}, horizontalRandom);
    vertical = AddAimLine(*scopeObject, "VerticalAimLine", {3.5f, 0}, verticalRandom);
  }

  // "Sniper", "Bullet" with its "Projectile" trail, "Cartridge",
  // "RifleController" (the rifle saver on `rifleDesign`) and "TapToShoot".
  void BuildShooter() {
    sniper = scene->CreateObject("Sniper")->AddComponent<Sniper>();
    engine::SceneObject* bulletObject = scene->CreateObject("Bullet");
    bulletSprite = bulletObject->AddComponent<engine::SpriteRenderer>();
    bullet = bulletObject->AddComponent<Bullet>();
    trail = bulletObject->CreateChild("Projectile")->AddComponent<engine::TrailRenderer>();
    cartridge = scene->CreateObject("Cartridge")->AddComponent<Cartridge>();
    rifleSaver = scene->CreateObject("RifleController")->AddComponent<RifleSaver>();
    rifleSaver->rifleDesign = &rifleDesign;
    tapToShoot = scene->CreateObject("TapToShoot")->AddComponent<TapToShootScreenButton>();
  }

  // "SoundPlayer" playing effects on "effects", one effect per clip of the
  // same name.
  void BuildSoundPlayer(std::initializer_list<const char*> effects) {
    soundPlayer = scene->CreateObject("SoundPlayer")->AddComponent<Orvo::Sound::SoundPlayer>();
    soundPlayer->effectAudioSource = "effects";
    for (const char* id : effects) {
      Orvo::Sound::SoundPlayer::Effect effect;
      effect.id = id;
      effect.clip.push_back(engine::SoundName{id});
      soundPlayer->effects.push_back(effect);
    }
  }

  // "Main Camera" at rest (0, 0, -10), with the camera mover when asked.
  void BuildMainCamera(bool withMover) {
    engine::SceneObject* cameraObject = scene->CreateObject("Main Camera");
    cameraObject->transform().SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    if (withMover) cameraMover = cameraObject->AddComponent<CameraMover>();
  }

  // "Installer": the QuorlInstaller with the challenge bullet and, when
  // asked, a stage page on the same object.
  void BuildInstaller(bool withSelection) {
    engine::SceneObject* installerObject = scene->CreateObject("Installer");
    installer = installerObject->AddComponent<QuorlInstaller>();
    installer->challengeBullet = challengeBullet;
    if (withSelection) {
      selection = installerObject->AddComponent<PickedStage>();
      installer->stageSelector = selection;
    }
  }

 private:
  static AimLine* AddAimLine(engine::SceneObject& parent, const char* name, engine::Vector2 sway,
                             engine::Vector2 swayRandom) {
    engine::SceneObject* o = parent.CreateChild(name);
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
};

}  // namespace quorl::testing
