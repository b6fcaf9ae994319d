// The end-of-frame Prefs flush: 20 keys changed in a frame, then one engine
// tick, whose end commits them in one transaction. On a file in a temporary
// folder (WAL, synchronous NORMAL) and, for comparison, in memory only. The
// pause/quit commit adds a checkpoint, which syncs the file: measured apart.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 20;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "prefs_bench_XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  std::string path;
};

// A frame's worth of typical progress writes: ints, floats, bools and strings.
struct Writes {
  std::vector<std::string> keys;
  std::vector<std::string> texts;
  Writes() {
    for (int i = 0; i < kKeys; ++i) keys.push_back("benchKey" + std::to_string(i));
    for (int i = 0; i < 64; ++i) texts.push_back("-" + std::to_string(8'585'000'000'000'000'000LL + i));
  }
  void Apply(engine::PrefsStore& s, int64_t round) const {
    for (int i = 0; i < kKeys; ++i) {
      const std::string& key = keys[static_cast<size_t>(i)];
      switch (i % 4) {
        case 0:
          s.SetInt(key, static_cast<int>(round * kKeys + i));
          break;
        case 1:
          s.SetFloat(key, static_cast<float>(round) * 0.5f + static_cast<float>(i));
          break;
        case 2:
          s.SetBool(key, (round + i) % 2 == 0);
          break;
        default:
          s.SetString(key, texts[static_cast<size_t>(round + i) % texts.size()]);
          break;
      }
    }
  }
};

void FlushOneFrame(benchmark::State& state, const std::string& dataDir) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::EngineConfig config;
  config.dataDir = dataDir;
  engine::Engine e(config);
  engine::PrefsStore& store = engine::InstallPrefs(e);
  const Writes writes;
  int64_t round = 0;
  const uint64_t commitsBefore = store.commitCount();
  for (auto _ : state) {
    writes.Apply(store, ++round);
    e.Tick(1.0f / 60);
  }
  if (store.commitCount() - commitsBefore != static_cast<uint64_t>(round))
    state.SkipWithError("not one commit a frame");
  state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_PrefsFlush20KeysFile(benchmark::State& state) {
  TempDir dir;
  FlushOneFrame(state, dir.path);
}
BENCHMARK(BM_PrefsFlush20KeysFile)->Unit(benchmark::kMicrosecond);

void BM_PrefsFlush20KeysMemory(benchmark::State& state) { FlushOneFrame(state, ""); }
BENCHMARK(BM_PrefsFlush20KeysMemory)->Unit(benchmark::kMicrosecond);

// 20 changed keys committed at app pause: commit plus checkpoint (synced).
void BM_PrefsPauseCommit20Keys(benchmark::State& state) {
  TempDir dir;
  engine::EngineConfig config;
  config.dataDir = dir.path;
  engine::Engine e(config);
  engine::PrefsStore& store = engine::InstallPrefs(e);
  const Writes writes;
  int64_t round = 0;
  for (auto _ : state) {
    writes.Apply(store, ++round);
    store.OnAppPause(true);
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_PrefsPauseCommit20Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
