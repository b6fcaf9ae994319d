// A headless scene with the game core wired as in the game scene, for the
// core's tests: "Game" (Game, GameMode), "StageController" (StageSaver,
// StageController with one group per stage, each with a "Target" child), the
// "StageTransition" board, the challenge bullet and the QuorlInstaller.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/challenge/challenge_bullet.h"
#include "game/challenge/game_mode.h"
#include "game/core/camera_mover.h"
#include "game/core/game.h"
#include "game/core/game_behaviour.h"
#include "game/core/quorl_installer.h"
#include "game/core/remote_stage_controller.h"
#include "game/core/stage.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "game/core/stage_selection.h"
#include "game/core/stage_target.h"
#include "game/core/stage_transition.h"
#include "lib/sound/sound_player.h"

namespace quorl::testing {

// A stage's target: announces itself to the controller when enabled.
class TestTarget : public GameBehaviour, public StageTarget {
 public:
  Stage* stageData = nullptr;
  void OnInject(engine::Injector& injector) override {
    GameBehaviour::OnInject(injector);
    stage = injector.Resolve<StageController>();
  }
  void onEnable() override {
    GameBehaviour::onEnable();
    if (stage) stage->SetTarget(this);
  }
  Stage* GetStageData() const override { return stageData; }
  engine::Vector3 GetTargetPos() override { return transform().position(); }
  engine::Component& TargetComponent() override { return *this; }

 private:
  engine::Ref<StageController> stage;
};

// The stage page, reduced to its choice.
class TestSelection : public StageSelection {
 public:
  int selected = 1;
  int SelectedStage() const override { return selected; }
};

// Records every hook with the frame it ran in.
class HookRecorder : public GameBehaviour {
 public:
  struct Call {
    std::string hook;
    int64_t frame;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;

  void OnGameStart() override { Add("OnGameStart"); }
  void OnStageStart() override { Add("OnStageStart"); }
  void OnPlayStart() override { Add("OnPlayStart"); }
  void OnPlayAiming() override { Add("OnPlayAiming"); }
  void OnPlayShoot() override { Add("OnPlayShoot"); }
  void OnPlayMiss() override { Add("OnPlayMiss"); }
  void OnPlayHit() override { Add("OnPlayHit"); }
  void OnPlayEnd() override { Add("OnPlayEnd"); }
  void OnStageEnd() override { Add("OnStageEnd"); }
  void OnGameEnd() override { Add("OnGameEnd"); }
  void OnStageChange(const Stage* s) override { Add("OnStageChange " + std::to_string(s ? s->id : -1)); }
  void OnGamePause() override { Add("OnGamePause"); }
  void OnGameResume(bool isChangeStage) override {
    Add(std::string("OnGameResume ") + (isChangeStage ? "true" : "false"));
  }
  std::vector<std::string> Hooks(size_t since = 0) const {
    std::vector<std::string> out;
    for (size_t i = since; i < calls.size(); ++i) out.push_back(calls[i].hook);
    return out;
  }

 private:
  void Add(std::string hook) { calls.push_back({std::move(hook), engine::Time::frameCount()}); }
};

struct CoreSceneOptions {
  int stageCount = 5;
  GameMode::Mode mode = GameMode::Mode::reload;
  std::vector<int> showOn;
  bool withSelection = false;
  int recorders = 1;
  bool withCamera = false;  // a main camera with the CameraMover
  bool withSound = false;   // a SoundPlayer on the recording audio back end
  // A RemoteStageController instead, given its orders before the build ends.
  std::function<void(std::vector<engine::SceneObject*>& groups, RemoteStageController&)> remote;
};

class CoreScene {
 public:
  explicit CoreScene(CoreSceneOptions options = {}) : options_(options) {
    engine::InstallPrefs(engine);
    engine::InstallTweens(engine);
    if (options.withSound) {
      engine::AudioOptions audioOptions;
      audioOptions.assetsDir = std::string(QUORL_SOURCE_DIR) + "/assets";
      audio = &engine::InstallAudio(engine, engine::AudioBackendKind::Recording, audioOptions);
    }
    for (int i = 0; i < options.stageCount; ++i) {
      auto record = std::make_unique<Stage>();
      record->target.name = "target" + std::to_string(i + 1);
      record->target.mDistance = 10 * (i + 1);
      design.stages.push_back(record.get());
      records.push_back(std::move(record));
    }
  }

  // Builds the scene; `beforeEnd` may add objects inside the build.
  void Build() {
    scene = engine.CreateScene("core");
    scene->BeginBuild();
    engine::SceneObject* gameObject = scene->CreateObject("Game");
    game = gameObject->AddComponent<Game>();
    gameMode = gameObject->AddComponent<GameMode>();
    gameMode->mode = options_.mode;

    engine::SceneObject* controller = scene->CreateObject("StageController");
    saver = controller->AddComponent<StageSaver>();
    saver->stageDesign = &design;
    RemoteStageController* remote = nullptr;
    if (options_.remote) {
      remote = controller->AddComponent<RemoteStageController>();
      stage = remote;
    } else {
      stage = controller->AddComponent<StageController>();
    }
    std::vector<engine::SceneObject*> groups;
    for (int i = 0; i < options_.stageCount; ++i) {
      engine::SceneObject* group = controller->CreateChild("Stage" + std::to_string(i + 1));
      group->SetActive(false);
      engine::SceneObject* targetObject = group->CreateChild("Target");
      auto* t = targetObject->AddComponent<TestTarget>();
      t->stageData = records[static_cast<size_t>(i)].get();
      stage->StageDesignGo.emplace_back(group);
      groups.push_back(group);
      targets.push_back(t);
    }
    if (remote) options_.remote(groups, *remote);

    engine::SceneObject* board = scene->CreateObject("StageTransition");
    transition = board->AddComponent<StageTransition>();
    transition->showOn = options_.showOn;
    engine::SceneObject* group = board->CreateChild("TransitionGroup");
    boardText = group->CreateChild("StageText")->AddComponent<engine::TextMesh>();

    if (options_.withCamera) {
      engine::SceneObject* cam = scene->CreateObject("Main Camera");
      cam->transform().SetPosition({0, 0, -10});
      camera = cam->AddComponent<engine::Camera>();
      cameraMover = cam->AddComponent<CameraMover>();
    }
    if (options_.withSound) {
      sound = scene->CreateObject("SoundPlayer")->AddComponent<Orvo::Sound::SoundPlayer>();
      sound->effectAudioSource = "effects";
      sound->bgmAudioSource = "music";
      for (const char* id : {"stage_transition", "click", "wrong"})
        sound->effects.push_back({id, {engine::SoundName{id}}});
    }

    engine::SceneObject* icon = scene->CreateObject("ChallengeBulletIcon");
    challengeBullet = icon->AddComponent<ChallengeBullet>();
    engine::SceneObject* bulletImage = icon->CreateChild("Bullet");
    bulletImage->AddComponent<engine::RectTransform>();
    bulletIcon = bulletImage->AddComponent<engine::Image>();

    engine::SceneObject* installerObject = scene->CreateObject("Installer");
    installer = installerObject->AddComponent<QuorlInstaller>();
    installer->challengeBullet = challengeBullet;
    if (options_.withSelection) {
      selection = installerObject->AddComponent<TestSelection>();
      installer->stageSelector = selection;
    }
    for (int i = 0; i < options_.recorders; ++i)
      recorders.push_back(scene->CreateObject("Recorder" + std::to_string(i))->AddComponent<HookRecorder>());
    scene->EndBuild();
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  // Ticks until `seconds` of game time have passed since now (at 1/60 s).
  void TickSeconds(float seconds) { Tick(static_cast<int>(seconds * 60.0f + 0.5f)); }

  static constexpr float kFrame = 1.0f / 60.0f;

  engine::Engine engine;
  StageDesign design;
  std::vector<std::unique_ptr<Stage>> records;
  engine::Scene* scene = nullptr;
  Game* game = nullptr;
  GameMode* gameMode = nullptr;
  StageSaver* saver = nullptr;
  StageController* stage = nullptr;
  StageTransition* transition = nullptr;
  ChallengeBullet* challengeBullet = nullptr;
  QuorlInstaller* installer = nullptr;
  TestSelection* selection = nullptr;
  engine::TextMesh* boardText = nullptr;
  engine::Image* bulletIcon = nullptr;
  engine::Camera* camera = nullptr;
  CameraMover* cameraMover = nullptr;
  engine::Audio* audio = nullptr;
  Orvo::Sound::SoundPlayer* sound = nullptr;
  std::vector<TestTarget*> targets;
  std::vector<HookRecorder*> recorders;

 private:
  CoreSceneOptions options_;
};

}  // namespace quorl::testing
