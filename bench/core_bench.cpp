// One engine frame over a scene of 300 objects and 1,000 components with a
// trivial onFrame, plus 50 subscribers on an ObservableValue. Goal: at most
// 20 us median and 0 heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/reactive/reactive.h"
#include "engine/testing/alloc_counter.h"

namespace {

// Measures what one engine tick costs. A scene built up front holds components that count their
// frames and others that subscribe to one shared value, and three untimed ticks run before the
// timed loop. Nothing sets that value inside the loop, so the subscriptions stand idle while the
// tick is timed.
class Ticker : public engine::Component {
 public:
  int frames = 0;
  void onFrame() override { ++frames; }
};

class Watcher : public engine::Component {
 public:
  explicit Watcher(engine::ObservableValue<int>* v) : value(v) {}
  engine::ObservableValue<int>* value;
  engine::Subscription sub;
  int seen = 0;
  void onEnable() override {
    sub = value->Subscribe([this](int v) { seen += v; });
  }
  void onDisable() override { sub.Dispose(); }
};

struct CoreScene {
  engine::Engine engine;
  engine::ObservableValue<int> value{0};
  CoreScene() {
    engine::Scene* s = engine.CreateScene("bench");
    int components = 0;
    for (int i = 0; i < 300; ++i) {
      // Every third object becomes a root and the others hang under the first root: 0, 3 and 6 are
      // roots, 1, 2, 4 and 5 are children.
      engine::SceneObject* o = s->CreateObject("O" + std::to_string(i), i > 0 && i % 3 ? s->root(0) : nullptr);
      for (int k = 0; k < 3 && components < 950; ++k, ++components) o->AddComponent<Ticker>();
    }
    for (int i = 0; i < 50; ++i) {
      s->root(0)->AddComponent<Watcher>(&value);
    }
    for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60);
  }
};

void BM_CoreFrame(benchmark::State& state) {
  CoreScene scene;
  // Read after the scene is built, so set-up allocations stay out of the per-frame figure.
  long before = engine::testing::Allocations();
  int64_t frames = 0;
  for (auto _ : state) {
    scene.engine.Tick(1.0f / 60);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(engine::testing::Allocations() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
