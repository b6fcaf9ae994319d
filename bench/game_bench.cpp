// One logic frame of the full game scene while aiming: every stage loaded,
// one active, the pools filled, no renderer. Goal: under 2 us median and 0
// heap allocations per steady frame. Also a frame that takes and returns a
// scene hole, a dust puff and a paper hole, and the cold start to the first
// frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/registry.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/bindings/install_systems.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"
#include "engine/services/sdk_services.h"
#include "engine/testing/alloc_counter.h"
#include "engine/ui/button.h"
#include "game/core/game.h"
#include "game/core/stage_controller.h"
#include "game/menus/pause_slider.h"
#include "game/shooting/bullet_hole_maker.h"
#include "game/targets/launch_targets.h"
#include "lib/tween/tweeners.h"
#include "publisher/core/halcyx.h"

namespace {

struct GameWorld {
  engine::ComponentRegistry registry;
  std::unique_ptr<engine::Engine> engine;
  engine::Scene* scene = nullptr;

  // startStage: the stage the saved progress resumes at (0: a new player).
  // language: the system language the app info reports.
  // adsSdk: the publisher SDK on the local ad network, as the app runs it.
  explicit GameWorld(int startStage = 0, engine::SystemLanguage language = engine::SystemLanguage::English,
                     bool adsSdk = false) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    quorl::app::RegisterEverything(registry);
    engine = std::make_unique<engine::Engine>();
    engine::InstallSystems(*engine, {});
    if (startStage > 0) {
      engine::Prefs::SetBool("didTutorial", true);
      engine::Prefs::SetInt("currentStage", startStage);
      engine::Prefs::SetInt("challengeStage", startStage);
      for (int id = 1; id < startStage; ++id) engine::Prefs::SetBool("clearStage" + std::to_string(id), true);
    }
    if (adsSdk) {
      engine::SdkServices::InstallLocal(*engine);
      Pellam::InstallSdk(*engine);
    }
    engine::SdkServices::Of(*engine).appInfo.systemLanguage = language;
    engine::Assets::Install(*engine, QUORL_SOURCE_DIR "/assets", registry);
    scene = engine::LoadSceneFile(*engine, registry, "scenes/InGame-Orvo.scene.json");
  }

  quorl::Game* game() const {
    engine::SceneObject* o = engine::Scene::Find("Game");
    return o ? o->GetComponent<quorl::Game>() : nullptr;
  }

  // Taps the start surface and steps until the first aim line sways.
  bool StartAiming() {
    for (int i = 0; i < 600; ++i) {
      quorl::Game* g = game();
      if (!g) return false;
      if (g->GameStatus().Value() == quorl::Game::Status::PlayAiming) return true;
      if (g->GameStatus().Value() == quorl::Game::Status::GameStart && i % 30 == 29) {
        engine::PlatformEvent tap;
        tap.kind = engine::PlatformEvent::Kind::Tap;
        tap.position = {540, 960};
        engine->PushEvent(tap);
      }
      engine->Tick(1.0f / 60);
    }
    return false;
  }
};

// Times `frame` once per iteration and counts the heap allocations it made.
template <class Frame>
void TimeFrames(benchmark::State& state, const Frame& frame) {
  long before = engine::testing::Allocations();
  int64_t frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(engine::testing::Allocations() - before) / static_cast<double>(frames));
}

// Plain aiming frames after `warmFrames`.
void RunAimingFrames(benchmark::State& state, GameWorld& world, int warmFrames) {
  if (!world.scene || !world.StartAiming()) {
    state.SkipWithError("the game scene did not reach aiming");
    return;
  }
  for (int i = 0; i < warmFrames; ++i) world.engine->Tick(1.0f / 60);
  TimeFrames(state, [&world] { world.engine->Tick(1.0f / 60); });
}

void BM_GameFrameWhileAiming(benchmark::State& state) {
  GameWorld world;
  RunAimingFrames(state, world, 30);  // warm the pools
}
BENCHMARK(BM_GameFrameWhileAiming)->Unit(benchmark::kMicrosecond);

// 20,000 aiming frames in one run, over five minutes of play: the periodic
// work (the once-a-second timer ticks, the 180 s timer's stamp in the prefs)
// comes round as well, and allocates nothing either.
void BM_GameFrameOverALongRun(benchmark::State& state) {
  GameWorld world;
  RunAimingFrames(state, world, 30);
}
BENCHMARK(BM_GameFrameOverALongRun)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Aiming on stage 8 (a still target, past the banner's stage 6) with every
// ads component running on the local network: the SDK up, its ads loaded,
// the banner shown, the skip tab in place.
void BM_GameFrameWithAds(benchmark::State& state) {
  GameWorld world(8, engine::SystemLanguage::English, /*adsSdk=*/true);
  RunAimingFrames(state, world, 600);
}
BENCHMARK(BM_GameFrameWithAds)->Unit(benchmark::kMicrosecond);

// The same in Korean: the localizers are gone after their first frame.
void BM_GameFrameWhileAimingInKorean(benchmark::State& state) {
  GameWorld world(0, engine::SystemLanguage::Korean);
  RunAimingFrames(state, world, 30);
}
BENCHMARK(BM_GameFrameWhileAimingInKorean)->Unit(benchmark::kMicrosecond);

// The id of the stage whose target is a `type` (its place in the play
// order, which grows as stages are added), or 0 when there is none.
int StageOf(std::string_view type) {
  GameWorld probe;
  engine::SceneObject* o = engine::Scene::FindIncludingInactive("StageController");
  const auto* controller = o ? o->GetComponent<quorl::StageController>() : nullptr;
  if (!controller) return 0;
  const auto& groups = controller->GetStageDesignGo();
  for (size_t i = 0; i < groups.size(); ++i) {
    const engine::SceneObject* target = groups[i] ? groups[i]->Find("Target") : nullptr;
    for (size_t c = 0; target && c < target->componentCount(); ++c)
      if (target->component(c)->TypeName() == type) return static_cast<int>(i) + 1;
  }
  return 0;
}

// A frame on the stage of the target `types[state.range(0)]`, after 10 s
// of its clock or circuit, so every kind of step has run once.
template <size_t N>
void RunOnStageOf(benchmark::State& state, const std::string_view (&types)[N]) {
  const std::string_view type = types[static_cast<size_t>(state.range(0)) % N];
  state.SetLabel(std::string(type));
  const int id = StageOf(type);
  if (id == 0) {
    state.SkipWithError("no stage of that target");
    return;
  }
  GameWorld world(id);
  RunAimingFrames(state, world, 600);
}

// The same frame on a timed stage whose target runs its clock meanwhile
// (panels, lamps, mole, phone, ghost, faucet, spider, lookalikes, hoops).
constexpr std::string_view kTimedTargets[] = {"TargetPanel", "TrafficLight", "Spider", "MoleGame",  "FlickeringPhone",
                                              "FlashTarget", "Faucet",       "Paul",   "CircusRing"};
void BM_GameFrameOnTimedStage(benchmark::State& state) { RunOnStageOf(state, kTimedTargets); }
BENCHMARK(BM_GameFrameOnTimedStage)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

// The same frame on a moving target's stage: the crossing movers (thief,
// toy car, paper boat, tyre, ladybugs, zigzag thief, toilet roll) and the
// path movers.
constexpr std::string_view kMovingTargets[] = {"Thief1", "ToyCar",      "PaperShip",      "Tire",        "Ladybug",
                                               "Thief2", "ToiletPaper", "Boomerang",      "Clay",        "FlyingFish",
                                               "Ghost",  "Spring",      "MovableBalloon", "SpiderOnWeb", "MovablePhone",
                                               "Ant",    "LastLeaf",    "Summer"};
void BM_GameFrameOnMovingStage(benchmark::State& state) { RunOnStageOf(state, kMovingTargets); }
BENCHMARK(BM_GameFrameOnMovingStage)->DenseRange(0, 17)->Unit(benchmark::kMicrosecond);

// The same frame on a swinging stage (pendulum, roly-poly, sad grape, paper
// plane, balloon, golden bubble, turning pizza) after 10 s of its loops, and
// on a memory stage (candles lit from memory, the tree, the fly's waffles).
constexpr std::string_view kSwingingTargets[] = {"Pendulum", "RolyPolyToy",   "Grape",  "PaperPlane", "Balloon",
                                                 "Bubble",   "RotationPizza", "Candle", "MerryXmas",  "CafeFly"};
void BM_GameFrameOnSwingingStage(benchmark::State& state) { RunOnStageOf(state, kSwingingTargets); }
BENCHMARK(BM_GameFrameOnSwingingStage)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

// The frames of a plate's stack falling into place (burger, waffles): frames
// 45 to 88 after the stage's reset, before its bodies are put to sleep at
// 1.5 s. The reset and the stage's start (up to the swaying line) are not
// timed or counted.
constexpr std::string_view kStackedPlates[] = {"Burger", "Cafe"};
void BM_GameFrameWhileAStackSettles(benchmark::State& state) {
  const std::string_view type = kStackedPlates[static_cast<size_t>(state.range(0)) % 2];
  state.SetLabel(std::string(type));
  GameWorld world(StageOf(type));
  engine::SceneObject* controller = world.scene ? engine::Scene::Find("StageController") : nullptr;
  auto* stage = controller ? controller->GetComponent<quorl::StageController>() : nullptr;
  if (!stage || !world.StartAiming()) {
    state.SkipWithError("the game scene did not reach aiming");
    return;
  }
  constexpr int kFirstTimed = 45, kLastTimed = 88;
  int sinceReset = kLastTimed;
  long counted = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    if (sinceReset >= kLastTimed) {
      state.PauseTiming();
      stage->PrepareThis();
      for (sinceReset = 0; sinceReset < kFirstTimed; ++sinceReset) world.engine->Tick(1.0f / 60);
      state.ResumeTiming();
    }
    const long before = engine::testing::Allocations();
    world.engine->Tick(1.0f / 60);
    counted += engine::testing::Allocations() - before;
    ++sinceReset;
    ++frames;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(counted) / static_cast<double>(frames));
}
BENCHMARK(BM_GameFrameWhileAStackSettles)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// The same frame on a reaction stage after 10 s of its idle animation: the
// alarm clock rocking and blinking, the camera's light blinking, fourteen
// stars twinkling, the phone risen, the monster and the fortune cookie still.
constexpr std::string_view kReactionTargets[] = {"AlarmClock",  "CCTV",    "StarryNight",
                                                 "StaticPhone", "Monster", "FortuneCookie"};
void BM_GameFrameOnReactionStage(benchmark::State& state) { RunOnStageOf(state, kReactionTargets); }
BENCHMARK(BM_GameFrameOnReactionStage)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// The same frame on the launch and special stages after 10 s: the ball's
// perspective, the falling pieces settled, the boss's replies cycling, the
// developer bobbing.
constexpr std::string_view kLaunchAndSpecialTargets[] = {
    "Ball", "Popcorn",       "Cereal",     "PieceOfPopcorn", "ToiletPaperHolder", "Boss",
    "Rate", "MessageTarget", "SkipTarget", "YoutubeVs",      "ComingSoonDev"};
void BM_GameFrameOnLaunchOrSpecialStage(benchmark::State& state) { RunOnStageOf(state, kLaunchAndSpecialTargets); }
BENCHMARK(BM_GameFrameOnLaunchOrSpecialStage)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);

// Frames while the popcorn bursts: 21 corns flying under Box2D, their stop
// 6 s away. 300 frames a run, all inside the burst.
void BM_GameFrameDuringThePopcornBurst(benchmark::State& state) {
  GameWorld world(StageOf("Popcorn"));
  engine::SceneObject* controller = world.scene ? world.scene->FindObjectIncludingInactive("StageController") : nullptr;
  auto* stage = controller ? controller->GetComponent<quorl::StageController>() : nullptr;
  if (!stage || !world.StartAiming()) {
    state.SkipWithError("the game scene did not reach aiming on the popcorn stage");
    return;
  }
  for (int i = 0; i < 60; ++i) world.engine->Tick(1.0f / 60);
  auto* popcorn = stage->Target() ? dynamic_cast<quorl::Popcorn*>(&stage->Target()->TargetComponent()) : nullptr;
  if (!popcorn) {
    state.SkipWithError("the popcorn stage has no Popcorn target");
    return;
  }
  popcorn->OnPlayHit();
  world.engine->Tick(1.0f / 60);
  TimeFrames(state, [&world] { world.engine->Tick(1.0f / 60); });
}
BENCHMARK(BM_GameFrameDuringThePopcornBurst)->Iterations(300)->Repetitions(5)->Unit(benchmark::kMicrosecond);

// Each frame a hit: the scene hole and a dust puff from their pools, the shot
// drawn on the target paper, then everything handed back (a stage start).
// The puffs return themselves after their particles' lifetime, so the dust
// pool first grows to the puffs alive at once; the warm-up covers that.
void BM_GameFrameWithHoleDustAndPaperHole(benchmark::State& state) {
  GameWorld world;
  engine::SceneObject* makerObject = engine::Scene::Find("BulletHoleMaker");
  engine::SceneObject* result = engine::Scene::FindIncludingInactive("ResultUI");
  auto* maker = makerObject ? makerObject->GetComponent<quorl::BulletHoleMaker>() : nullptr;
  if (!world.scene || !world.StartAiming() || !maker || !result) {
    state.SkipWithError("the game scene has no aiming, hole maker or result panel");
    return;
  }
  // The paper finds its parts at its first showing.
  result->SetActive(true);
  result->SetActive(false);
  auto frame = [&] {
    maker->MakeTargetBulletHole({0.1f, 0.2f, 0}, {0, 0});
    maker->MakeUIBulletHole();
    maker->OnStageStart();
    world.engine->Tick(1.0f / 60);
  };
  for (int i = 0; i < 120; ++i) frame();
  TimeFrames(state, frame);
}
BENCHMARK(BM_GameFrameWithHoleDustAndPaperHole)->Unit(benchmark::kMicrosecond);
// The same frame with the distance read-out rolling (its counter writing the
// digit texts every frame); the roll is stretched so it lasts the whole run.
void BM_GameFrameWhileTheDistanceRolls(benchmark::State& state) {
  GameWorld world;
  engine::SceneObject* distance = world.scene ? world.scene->FindObjectIncludingInactive("Distance") : nullptr;
  auto* counter = distance ? distance->GetComponent<Orvo::Tween::TextCounter>() : nullptr;
  if (!counter || !world.StartAiming()) {
    state.SkipWithError("the game scene did not reach aiming with a distance read-out");
    return;
  }
  counter->Play(999, 0, 3600);
  for (int i = 0; i < 30; ++i) world.engine->Tick(1.0f / 60);
  if (!counter->IsPlaying()) {
    state.SkipWithError("the distance is not rolling");
    return;
  }
  TimeFrames(state, [&world] { world.engine->Tick(1.0f / 60); });
}
BENCHMARK(BM_GameFrameWhileTheDistanceRolls)->Unit(benchmark::kMicrosecond);

// Paused frames with the pause panel open on the rifle page (arg 0: at rest;
// arg 1: sliding all the while, its slide stretched over the whole run).
void BM_GameFrameWithThePausePanel(benchmark::State& state) {
  GameWorld world;
  engine::SceneObject* button = world.scene ? world.scene->FindObjectIncludingInactive("RifleButton") : nullptr;
  engine::SceneObject* slider = world.scene ? world.scene->FindObjectIncludingInactive("Slider") : nullptr;
  auto* pause = slider ? slider->GetComponent<quorl::PauseSlider>() : nullptr;
  if (!button || !pause || !world.StartAiming()) {
    state.SkipWithError("the game scene did not reach aiming with a pause panel");
    return;
  }
  if (state.range(0) == 1) pause->duration = 3600;
  button->GetComponent<engine::Button>()->Click();
  for (int i = 0; i < 60; ++i) world.engine->Tick(1.0f / 60);
  if (!pause->IsShowing()) {
    state.SkipWithError("the pause panel did not open");
    return;
  }
  TimeFrames(state, [&world] { world.engine->Tick(1.0f / 60); });
}
BENCHMARK(BM_GameFrameWithThePausePanel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ColdStartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    GameWorld world;
    world.engine->Tick(1.0f / 60);
    benchmark::DoNotOptimize(world.scene);
  }
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
