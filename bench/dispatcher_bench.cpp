// The publisher SDK's main-thread dispatcher: the drain of 80,001 actions
// queued from eight threads (one of them queues another), goal at most 2 ms;
// and a frame with nothing queued, which allocates nothing.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "engine/testing/alloc_counter.h"
#include "engine/testing/world.h"
#include "publisher/core/main_thread_dispatcher.h"

namespace {

void BM_DrainEightyThousandActionsFromEightThreads(benchmark::State& state) {
  Pellam::DispatchQueue queue;
  long ran = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&queue, &ran, t] {
        for (int i = 0; i < 10000; ++i)
          queue.Enqueue([&queue, &ran, nest = t == 0 && i == 0] {
            ++ran;
            if (nest) queue.Enqueue([&ran] { ++ran; });
          });
      });
    for (auto& th : threads) th.join();
    state.ResumeTiming();
    benchmark::DoNotOptimize(queue.Drain());
  }
  state.counters["actions"] = benchmark::Counter(static_cast<double>(ran) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DrainEightyThousandActionsFromEightThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameWithAnEmptyDispatcher(benchmark::State& state) {
  engine::testing::World world;
  world.scene();
  Pellam::MainThreadDispatcher::Instance();
  world.Step(10);  // past the first frames' one-time work
  long allocations = 0;
  for (auto _ : state) {
    const long before = engine::testing::Allocations();
    world.Step();
    allocations += engine::testing::Allocations() - before;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWithAnEmptyDispatcher);

}  // namespace

BENCHMARK_MAIN();
