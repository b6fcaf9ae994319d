// A headless game scene for the target and result tests, wired as the game
// scene is: the game core, the scope with both aim lines, the sniper, the
// bullet, the cartridge, the tap-to-shoot surface, the camera with its mover,
// a sound player with recorded sounds, the grade saver, and the interface
// (in-game group with the stage text, retry panel, result panel with the
// buttons, grade, result text and fanfare, pause panel).
//
// Every stage sways by nothing, so the two taps lock the aim exactly at the
// stage's centres: aim = (verticalAim.x, horizontalAim.y). A stage's target
// is built by its StageSetup; the default is a StaticTarget with a 1 x 1
// collider on layer 8 at kTargetPos.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/results/fanfare.h"
#include "game/results/grade_point.h"
#include "game/results/grade_result.h"
#include "game/results/grade_saver.h"
#include "game/results/next_or_coming_soon.h"
#include "game/results/result_buttons.h"
#include "game/results/result_text.h"
#include "game/results/stage_text.h"
#include "game/results/ui_flow.h"
#include "game/shooting/bullet.h"
#include "game/targets/target_behaviour.h"
#include "game/testing/game_test_scene.h"

namespace quorl::testing {

// Builds a stage's target on its "Target" object (already on layer 8 at
// kTargetPos) and returns it.
using TargetMaker = std::function<TargetBehaviour*(engine::SceneObject& targetObject)>;

struct StageSetup {
  TargetMaker make;              // null: a StaticTarget with the default collider
  engine::Vector2 aim{0.5f, 1};  // where the two taps lock
};

class TargetScene;

struct TargetSceneOptions {
  std::vector<StageSetup> stages = std::vector<StageSetup>(3);
  GameMode::Mode mode = GameMode::Mode::nonereload;
  // Called inside the build, after the interface and before the installer.
  std::function<void(TargetScene&)> extra;
  // Non-empty: Prefs live in this folder, so a later scene on it restarts the game.
  std::string dataDir;
};

class TargetScene : public GameTestScene {
 public:
  static constexpr std::initializer_list<const char*> kSounds = {
      "reload", "wrong", "aim", "shoot", "hit", "miss", "click", "ding", "target_paper", "pendulum", "bell", "xmas"};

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

  explicit TargetScene(TargetSceneOptions options = {})
      : GameTestScene(engine::EngineConfig{options.dataDir}), options_(std::move(options)) {
    engine::InstallPhysics(engine);
    engine::InstallInput(engine);
    InstallRecordedAudio(kSounds);

    for (size_t i = 0; i < options_.stages.size(); ++i) {
      Stage& record = AddStageRecord();
      record.target.mDistance = 100 + 10 * static_cast<int>(i);
      record.target.position = kTargetPos;
      record.swayHorizontal = {0, 0};
      record.swayVertical = {0, 0};
      SetAim(record, options_.stages[i].aim);
    }
    AddRifleRecord(1);
  }

  static void SetAim(Stage& record, engine::Vector2 aim) {
    record.horizontalAim = {0, aim.y};
    record.verticalAim = {aim.x, 0};
  }
  void SetAim(int stageId, engine::Vector2 aim) { SetAim(*records[static_cast<size_t>(stageId - 1)], aim); }

  void Build() {
    scene = engine.CreateScene("InGame");
    scene->BeginBuild();
    BuildGame(options_.mode);
    BuildStageController([this](engine::SceneObject& targetObject, size_t i) {
      PlaceOnHitLayer(targetObject);
      TargetBehaviour* t = nullptr;
      if (options_.stages[i].make) {
        t = options_.stages[i].make(targetObject);
      } else {
        t = targetObject.AddComponent<StaticTarget>();
        AddCollider(targetObject);
      }
      t->stageData = records[i].get();
      targets.push_back(t);
    });
    BuildStageTransition();
    BuildChallengeBullet();
    BuildScope();
    BuildShooter();
    BuildSoundPlayer(kSounds);
    BuildMainCamera(true);
    gradeSaver = scene->CreateObject("GradeSaver")->AddComponent<GradeSaver>();
    BuildInterface();
    if (options_.extra) options_.extra(*this);
    BuildInstaller(true);
    scene->EndBuild();
  }

  // Builds, starts the game and taps the surface; returns once the
  // horizontal line aims.
  void StartAiming() {
    Build();
    StartGameAndTap();
    WaitForAiming();
  }
  bool WaitForAiming() {
    return WaitUntil([this] {
      return Status() == Game::Status::PlayAiming && scope->GetStatus() == Scope::Status::HorizontalAiming;
    });
  }
  // Locks both lines and waits for the shot's outcome; true on a hit.
  bool Shoot() {
    LockBoth();
    WaitUntil([this] { return Status() == Game::Status::PlayHit || Status() == Game::Status::PlayMiss; });
    return Status() == Game::Status::PlayHit;
  }
  // Waits until the result panel is up and its buttons are set.
  bool WaitForResult() {
    return WaitUntil([this] { return resultPanel->activeSelf() && Status() == Game::Status::StageEnd; }, 900);
  }
  // Clears the stage being aimed at and goes on with next; true once the
  // next stage aims.
  bool ClearAndGoNext() {
    if (!Shoot() || !WaitForResult()) return false;
    Click(nextButton);
    return WaitForAiming();
  }

  TargetBehaviour* Target(int stageId) const { return targets[static_cast<size_t>(stageId - 1)]; }
  int CurrentStage() const { return saver->SavedCurrentStageID(); }
  static bool Active(const engine::SceneObject* o) { return o && o->activeInHierarchy(); }
  void Click(engine::SceneObject* button) { button->GetComponent<engine::Button>()->Click(); }

  GradeSaver* gradeSaver = nullptr;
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

 private:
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

// A part of a mover: a child `name` of `parent` at `at` (local), on the hit
// layer, with a circle collider of `radius` (none at 0).
inline engine::SceneObject* HitCircle(engine::SceneObject& parent, const std::string& name, engine::Vector3 at,
                                      float radius = 0.4f) {
  engine::SceneObject* o = parent.CreateChild(name);
  o->transform().SetLocalPosition(at);
  o->SetLayer(Bullet::kHitLayer);
  if (radius > 0) o->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
  return o;
}

// One stage around a target that runs its own clock (or a first static stage
// and that target second), read from the target's reset.
struct TargetRig {
  // `board`: the second stage arrives by the stage-number board.
  explicit TargetRig(TargetMaker make, bool second = false, bool board = false)
      : scene(Options(std::move(make), second, board)), stage(second ? 2 : 1) {}
  static TargetSceneOptions Options(TargetMaker make, bool second, bool board) {
    TargetSceneOptions o;
    if (board) o.extra = [](TargetScene& s) { s.transition->showOn = {2}; };
    o.stages = second ? std::vector<StageSetup>{StageSetup{}, StageSetup{std::move(make)}}
                      : std::vector<StageSetup>{StageSetup{std::move(make)}};
    return o;
  }
  // Builds the scene and starts the clock at the target's reset.
  void Build() {
    scene.Build();
    scene.WaitUntil([this] { return Target()->isActiveAndEnabled(); });
    resetAt = engine::Time::time();
  }
  // The retry button's way: the stage again from its reset.
  bool Retry() {
    scene.stage->PrepareThis();
    const bool reset = scene.WaitUntil([this] { return Target()->isActiveAndEnabled(); });
    resetAt = engine::Time::time();
    return reset;
  }
  TargetBehaviour* Target() const { return scene.Target(stage); }
  template <class T>
  T* As() const {
    return static_cast<T*>(Target());
  }
  float Clock() const { return engine::Time::time() - resetAt; }
  void RunTo(float t) {
    while (Clock() < t - 1e-4f) scene.Tick();
  }
  // A part's position relative to the target's stage group.
  engine::Vector3 InGroup(const engine::SceneObject& part) const {
    return Target()->transform().parent()->InverseTransformPoint(part.transform().position());
  }

  TargetScene scene;
  int stage = 1;
  float resetAt = 0;
};

}  // namespace quorl::testing
