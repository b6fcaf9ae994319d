// Tweens per frame: 1,000 and 10,000 live tweens, 100 live sequences, and a
// steady churn of finished and new tweens. Goal: at most 1 ms per frame for
// 10,000 tweens, and no heap allocation in a steady frame (tweens and
// sequences come from pools). `allocs/frame` counts operator new calls.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/alloc_counter.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_engine.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

// A scene of objects, each with one endless tween of a different kind.
struct TweenWorld {
  Engine engine;
  TweenEngine& tweens;
  Scene* scene;
  std::vector<Transform*> transforms;

  explicit TweenWorld(int count) : tweens(InstallTweens(engine)), scene(engine.CreateScene("bench")) {
    Log::SetStderrLevel(LogLevel::Error);
    tweens.Reserve(static_cast<size_t>(count) + 256);
    transforms.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) transforms.push_back(&scene->CreateObject("o")->transform());
  }

  void StartTween(int i) {
    Transform& t = *transforms[static_cast<size_t>(i)];
    const float d = 0.5f + static_cast<float>(i % 10) * 0.1f;
    switch (i % 4) {
      case 0:
        tween::LocalMove(t, {static_cast<float>(i % 7), static_cast<float>(i % 5), 0}, d)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
        break;
      case 1:
        tween::LocalRotateZ(t, 360, d, RotateMode::FullTurns).SetLoops(-1).SetEase(Ease::Linear);
        break;
      case 2:
        tween::Scale(t, 1.5f, d).SetLoops(-1, LoopType::Yoyo);
        break;
      default:
        tween::LocalMoveY(t, 2, d).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBounce);
        break;
    }
  }

  // Long enough for the pools to reach their steady size.
  void Warm() {
    for (int i = 0; i < 120; ++i) engine.Tick(kFrame);
  }
};

// Times `frame` once per iteration and reports the operator new calls it made.
template <class Frame>
void RunFrames(benchmark::State& state, const Frame& frame) {
  long allocations = 0;
  for (auto _ : state) {
    const long before = engine::testing::Allocations();
    frame();
    allocations += engine::testing::Allocations() - before;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Whole frames of the loop with N live tweens.
void BM_LiveTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TweenWorld world(count);
  for (int i = 0; i < count; ++i) world.StartTween(i);
  world.Warm();
  RunFrames(state, [&world] { world.engine.Tick(kFrame); });
  state.counters["tweens"] = static_cast<double>(world.tweens.activeCount());
}
BENCHMARK(BM_LiveTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The tween step alone (frame step 8), without the rest of the frame.
void BM_TweenStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TweenWorld world(count);
  for (int i = 0; i < count; ++i) world.StartTween(i);
  world.Warm();
  RunFrames(state, [&world] { world.tweens.OnTweens(); });
}
BENCHMARK(BM_TweenStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 100 endless sequences of moves, a scale, an interval and callbacks.
void BM_LiveSequences(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TweenWorld world(count * 2);
  int calls = 0;
  for (int i = 0; i < count; ++i) {
    Transform& a = *world.transforms[static_cast<size_t>(2 * i)];
    Transform& b = *world.transforms[static_cast<size_t>(2 * i + 1)];
    Sequence seq = tween::NewSequence();
    seq.Append(tween::Move(a, {-8, 3, 0}, 0.64f))
        .AppendInterval(0.5f)
        .Append(tween::Move(a, {5, 0, 0}, 0.64f))
        .InsertCallback(0.51f, [&calls] { ++calls; })
        .Insert(1.14f, tween::Scale(b, 1.0f, 0.64f))
        .Join(tween::LocalRotateZ(b, 90, 0.3f));
    seq.SetLoops(-1);
  }
  world.Warm();
  RunFrames(state, [&world] { world.engine.Tick(kFrame); });
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_LiveSequences)->Arg(100)->Unit(benchmark::kMicrosecond);

// Short tweens that finish and are replaced from their completion callback,
// as chained legs of a moving target are: the pool makes the new ones.
void BM_TweenChurn(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TweenWorld world(count);
  struct Leg {
    TweenWorld* world;
    int i;
    void Start() const {
      Transform& t = *world->transforms[static_cast<size_t>(i)];
      const Leg self = *this;
      tween::LocalMoveX(t, static_cast<float>(i % 3), 0.1f + static_cast<float>(i % 5) * 0.05f).OnComplete([self] {
        self.Start();
      });
    }
  };
  for (int i = 0; i < count; ++i) Leg{&world, i}.Start();
  world.Warm();
  RunFrames(state, [&world] { world.engine.Tick(kFrame); });
}
BENCHMARK(BM_TweenChurn)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
