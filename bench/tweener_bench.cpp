// The library's tween components per frame: 1,000 and 10,000 looping
// tweeners (positions, rotations, sprite fades), each a routine of its own.
// Goal: at most 0.1 ms per frame for 1,000 and no heap allocation in a steady
// frame (a looping pass restarts inside its routine). `allocs/frame` counts
// operator new calls.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/bindings/install_systems.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/alloc_counter.h"
#include "lib/tween/tweeners.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The scene and tweener pointers are borrowed from `engine`, which has to outlive them. As the
// first member it is also destroyed last.
struct TweenerWorld {
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  std::vector<Orvo::Tween::Tweener*> tweeners;

  // Objects are made between BeginBuild and EndBuild, and Play comes only after that, when each
  // tweener already has its target, duration and loop flag.
  explicit TweenerWorld(int count) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::SystemsOptions systems;
    engine::InstallSystems(engine, systems);
    scene = engine.CreateScene("bench");
    scene->BeginBuild();
    for (int i = 0; i < count; ++i) tweeners.push_back(Make(i));
    scene->EndBuild();
    for (auto* t : tweeners) t->Play();
  }

  // The kind follows i % 3 and the length i % 10, from 0.5 s to 1.4 s, so passes do not all
  // restart in the same frame. For i = 13 that is a rotation of 0.5 + 3 * 0.1 = 0.8 s.
  Orvo::Tween::Tweener* Make(int i) {
    engine::SceneObject* o = scene->CreateObject("o");
    const float d = 0.5f + static_cast<float>(i % 10) * 0.1f;
    Orvo::Tween::Tweener* t = nullptr;
    switch (i % 3) {
      case 0: {
        auto* p = o->AddComponent<Orvo::Tween::PositionTween>();
        p->toLocalPos = {static_cast<float>(i % 7), static_cast<float>(i % 5), 0};
        p->animCurve = engine::AnimationCurve::EaseInOut();
        t = p;
        break;
      }
      case 1: {
        auto* r = o->AddComponent<Orvo::Tween::RotationTweener>();
        r->toLocalRotation = {0, 0, 360};
        t = r;
        break;
      }
      default: {
        o->AddComponent<engine::SpriteRenderer>();
        auto* a = o->AddComponent<Orvo::Tween::SpriteAlphaTweener>();
        a->from = 1;
        a->to = 0;
        t = a;
        break;
      }
    }
    t->duration = d;
    t->isLoop = true;
    // Even indices ignore the time scale and odd ones follow it, so both clocks are exercised in
    // the same run.
    t->ignoreTimeScale = i % 2 == 0;
    return t;
  }

  // 120 frames of 1/60 s make 2 s, longer than the longest pass of 1.4 s, so restarts have already
  // happened before anything is measured.
  void Warm() {
    for (int i = 0; i < 120; ++i) engine.Tick(kFrame);
  }
};

void BM_LoopingTweeners(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TweenerWorld world(count);
  world.Warm();
  long allocations = 0;
  for (auto _ : state) {
    const long before = engine::testing::Allocations();
    world.engine.Tick(kFrame);
    allocations += engine::testing::Allocations() - before;
  }
  // kAvgIterations divides the sum by the iteration count, which turns the total into a per-frame
  // figure.
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  // Counted after the timed loop: a value below `count` means some tweeners stopped, and the
  // timing then covers less work than its label says.
  int playing = 0;
  for (const auto* t : world.tweeners) playing += t->IsPlaying() ? 1 : 0;
  state.counters["playing"] = playing;
}
BENCHMARK(BM_LoopingTweeners)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
