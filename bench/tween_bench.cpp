// Tweens per frame: 1,000 and 10,000 live tweens, 100 live sequences, and a
// steady churn of finished and new tweens. Goal: at most 1 ms per frame for
// 10,000 tweens, and no heap allocation in a steady frame (tweens and
// sequences come from pools). `allocs/frame` counts operator new calls.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_engine.h"

namespace {
std::atomic<size_t> gAllocations{0};
// Out of line, so the compiler does not pair an inlined free() with the new
// expression at a call site and warn about a mismatch.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
}  // namespace

// Every allocation of the program passes here and is counted.
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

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

void ReportAllocations(benchmark::State& state, size_t allocations) {
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Whole frames of the loop with N live tweens.
void BM_LiveTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TweenWorld world(count);
  for (int i = 0; i < count; ++i) world.StartTween(i);
  world.Warm();
  size_t allocations = 0;
  for (auto _ : state) {
    const size_t before = gAllocations.load(std::memory_order_relaxed);
    world.engine.Tick(kFrame);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  ReportAllocations(state, allocations);
  state.counters["tweens"] = static_cast<double>(world.tweens.activeCount());
}
BENCHMARK(BM_LiveTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The tween step alone (frame step 8), without the rest of the frame.
void BM_TweenStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TweenWorld world(count);
  for (int i = 0; i < count; ++i) world.StartTween(i);
  world.Warm();
  size_t allocations = 0;
  for (auto _ : state) {
    const size_t before = gAllocations.load(std::memory_order_relaxed);
    world.tweens.OnTweens();
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  ReportAllocations(state, allocations);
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
  size_t allocations = 0;
  for (auto _ : state) {
    const size_t before = gAllocations.load(std::memory_order_relaxed);
    world.engine.Tick(kFrame);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  ReportAllocations(state, allocations);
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
  size_t allocations = 0;
  for (auto _ : state) {
    const size_t before = gAllocations.load(std::memory_order_relaxed);
    world.engine.Tick(kFrame);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  ReportAllocations(state, allocations);
}
BENCHMARK(BM_TweenChurn)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
