// A headless scene with the game core wired as in the game scene, for the
// core's tests: "Game" (Game, GameMode), "StageController" (StageSaver,
// StageController with one group per stage, each with a "Target" child), the
// "StageTransition" board, the challenge bullet and the QuorlInstaller.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_behaviour.h"
#include "game/core/remote_stage_controller.h"
#include "game/core/stage_target.h"
#include "game/testing/game_test_scene.h"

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

class CoreScene : public GameTestScene {
 public:
  explicit CoreScene(CoreSceneOptions options = {}) : options_(std::move(options)) {
    if (options_.withSound) {
      engine::AudioOptions audioOptions;
      audioOptions.assetsDir = std::string(QUORL_SOURCE_DIR) + "/assets";
      audio = &engine::InstallAudio(engine, engine::AudioBackendKind::Recording, audioOptions);
    }
    for (int i = 0; i < options_.stageCount; ++i) AddStageRecord().target.mDistance = 10 * (i + 1);
  }

  void Build() {
    scene = engine.CreateScene("core");
    scene->BeginBuild();
    BuildGame(options_.mode);
    const auto addTarget = [this](engine::SceneObject& targetObject, size_t i) {
      auto* t = targetObject.AddComponent<TestTarget>();
      t->stageData = records[i].get();
      targets.push_back(t);
    };
    if (options_.remote) {
      std::vector<engine::SceneObject*> groups = BuildStageController<RemoteStageController>(addTarget);
      options_.remote(groups, static_cast<RemoteStageController&>(*stage));
    } else {
      BuildStageController(addTarget);
    }
    boardText = BuildStageTransition(options_.showOn)->AddComponent<engine::TextMesh>();
    if (options_.withCamera) BuildMainCamera(true);
    if (options_.withSound) {
      BuildSoundPlayer({"stage_transition", "click", "wrong"});
      soundPlayer->bgmAudioSource = "music";
    }

    engine::SceneObject* bulletImage = BuildChallengeBullet()->CreateChild("Bullet");
    bulletImage->AddComponent<engine::RectTransform>();
    bulletIcon = bulletImage->AddComponent<engine::Image>();

    BuildInstaller(options_.withSelection);
    for (int i = 0; i < options_.recorders; ++i)
      recorders.push_back(scene->CreateObject("Recorder" + std::to_string(i))->AddComponent<HookRecorder>());
    scene->EndBuild();
  }

  // In the built scene: starts the game and the first stage, and runs the
  // automatic chain to PlayAiming (two frames).
  void StartFirstStage() {
    game->StartGame();
    game->OnTapToStart();
    Tick(2);
  }

  engine::TextMesh* boardText = nullptr;
  engine::Image* bulletIcon = nullptr;
  std::vector<TestTarget*> targets;
  std::vector<HookRecorder*> recorders;

 private:
  CoreSceneOptions options_;
};

}  // namespace quorl::testing
