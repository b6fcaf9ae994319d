// Scene loading: 80 stage templates of about 20 objects each, instanced into
// one scene with references inside each stage and out to the scene. Goal:
// a cold load (reading and parsing every template) within 50 ms.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/assets/test_components.h"
#include "engine/engine.h"
#include "engine/log/log.h"

namespace {

constexpr int kStages = 80;

// A stage: a root, a target with parts, props and a path of waypoints.
std::string StageTemplate(int i) {
  // Each prop starts with its own comma because the list is appended after the Path object in the
  // template below. Speeds run from 1 for Prop0 to 6 for Prop5.
  std::string children;
  for (int p = 0; p < 6; ++p)
    children += fmt::format(
        R"(,{{"name": "Prop{}", "transform": {{"position": [{}, 1, 0], "scale": 0.5}},
            "components": [{{"type": "Mover", "speed": {}, "direction": [0, 1]}}]}})",
        p, p, p + 1);
  // Here the comma goes before every entry but the first, since the waypoints fill an array of
  // their own. P3 sits at [3, -3].
  std::string waypoints;
  for (int w = 0; w < 8; ++w)
    waypoints += fmt::format(R"({}{{"name": "P{}", "transform": {{"position": [{}, {}]}}}})", w ? "," : "", w, w, -w);
  // Doubled braces come out as single ones; {0} to {3} are the arguments at the end. The level
  // reference alternates between the two records of design/levels: stage 0 takes record 1, stage 1
  // record 2, stage 2 record 1 again. One stage holds 19 objects: root, Target, Head, Body and
  // Path, plus 8 waypoints and 6 props.
  return fmt::format(R"({{
  "name": "Stage{0}", "active": false,
  "components": [{{"type": "Everything", "count": {0}, "label": "stage {0}", "ratio": 0.5,
    "color": "#FFAA00FF", "curve": [[0, 0, 0, 1], [1, 1, 1, 0]], "gradient": [[0, "#FFFFFF"], [1, "#000000"]],
    "mood": "Angry", "v2": [0, 2], "v3": [0, 3.5, 0], "sprite": "sprite:img_target",
    "target": "@./Target", "probe": "@./Target#Probe", "level": "asset:design/levels#{1}",
    "numbers": [1, 2, 3], "targets": ["@./Path/P0", "@./Path/P7"],
    "info": {{"name": "TARGET {0}", "distance": 50, "position": [0, 2, 0], "sprite": "sprite:img_hole"}}}}],
  "children": [
    {{"name": "Target", "transform": {{"position": [0, 2, 0]}},
      "components": [{{"type": "Probe", "value": {0}, "other": "@/Game", "peer": "@/Game#Probe"}}, {{"type": "Bouncer", "bounces": 2}}],
      "children": [{{"name": "Head", "components": [{{"type": "Marker"}}]}}, {{"name": "Body", "components": [{{"type": "Marker"}}]}}]}},
    {{"name": "Path", "children": [{2}]}}
    {3}
  ]}})",
                     i, i % 2 + 1, waypoints, children);
}

// The names must match the sprite references in StageTemplate.
constexpr const char* kSprites = R"({"sprites": [
  {"name": "img_hole", "size": [0.2, 0.2], "shapes": [{"type": "ellipse", "size": [0.2, 0.2], "color": "#000000"}]},
  {"name": "img_target", "size": [2, 2], "shapes": [{"type": "ellipse", "size": [2, 2], "color": "#FFFFFF"}]}
]})";

// The scene has two roots: Game, with the Probe that every stage's Target refers to, and Stages,
// the parent of all instances. Each instance also overrides the ratio from 0.5 to 0.75, so
// applying overrides is part of the measured load.
std::string SceneText() {
  std::string stages;
  for (int i = 0; i < kStages; ++i)
    stages += fmt::format(R"({}{{"template": "stages/stage{}", "overrides": {{"#Everything": {{"ratio": 0.75}}}}}})",
                          i ? "," : "", i);
  return fmt::format(R"({{"objects": [{{"name": "Game", "components": [{{"type": "Probe"}}]}},
                                      {{"name": "Stages", "children": [{}]}}]}})",
                     stages);
}

void AddSources(engine::Assets& assets) {
  assets.AddSource("sprites/bench.json", kSprites);
  assets.AddSource("design/levels.json", R"({"type": "Level", "records": [{"id": 1}, {"id": 2}]})");
  for (int i = 0; i < kStages; ++i) assets.AddSource(fmt::format("templates/stages/stage{}.json", i), StageTemplate(i));
}

// Everything from text: every template is parsed during the load.
void BM_LoadStagesCold(benchmark::State& state) {
  engine::ComponentRegistry registry;
  engine::asset_test::RegisterTestComponents(registry);
  const std::string scene = SceneText();
  size_t objects = 0;
  for (auto _ : state) {
    // Building the engine and its sources is kept out of the timing. A new engine for each
    // iteration is what keeps the load cold, because no parsed template carries over.
    state.PauseTiming();
    {
      engine::Engine engine;
      engine::Assets& assets = engine::Assets::Install(engine, "", registry);
      AddSources(assets);
      state.ResumeTiming();
      std::vector<std::string> errors;
      engine::Scene* s = engine::LoadSceneFromString(engine, registry, scene, "bench.scene.json", &errors);
      benchmark::DoNotOptimize(s);
      // The timer stays paused until the inner block has closed, so destroying the engine and its
      // scene is not counted either.
      state.PauseTiming();
      if (!errors.empty()) {
        state.SkipWithError(errors.front().c_str());
        break;
      }
      // Read only after the error check, since it uses the loaded scene. The counter should show
      // 80, one child per stage.
      objects = s->FindPath("/Stages")->childCount();
    }
    state.ResumeTiming();
  }
  state.counters["stages"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadStagesCold)->Unit(benchmark::kMillisecond);

// Templates already parsed (a second scene load, or instancing at run time).
void BM_LoadStagesWarm(benchmark::State& state) {
  engine::ComponentRegistry registry;
  engine::asset_test::RegisterTestComponents(registry);
  // One engine serves all iterations, so templates parsed by the first load remain available to
  // the later ones.
  engine::Engine engine;
  engine::Assets& assets = engine::Assets::Install(engine, "", registry);
  AddSources(assets);
  const std::string scene = SceneText();
  std::vector<std::string> errors;
  // An untimed load parses the templates, and its scene is unloaded at once so that the loop
  // starts without it. If it reports errors, skipping here keeps the loop from running at all.
  engine.UnloadScene(engine::LoadSceneFromString(engine, registry, scene, "bench.scene.json", &errors));
  if (!errors.empty()) state.SkipWithError(errors.front().c_str());
  for (auto _ : state) {
    engine::Scene* s = engine::LoadSceneFromString(engine, registry, scene, "bench.scene.json", &errors);
    benchmark::DoNotOptimize(s);
    // Unloading is untimed, and it keeps scenes from piling up in the shared engine from one
    // iteration to the next.
    state.PauseTiming();
    engine.UnloadScene(s);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadStagesWarm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
