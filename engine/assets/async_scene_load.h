// A scene loaded in the background, its activation held until released.
//
//   auto load = engine::AsyncSceneLoad::Start(engine, registry, "scenes/InGame-Orvo.scene.json");
//   ...
//   load->SetAllowSceneActivation(true);   // when the splash is over
//
// The work is split between two threads:
// - A worker reads and parses what the scene needs: the scene file, every
//   template it instances (and theirs), the design files it refers to, and
//   the sprite library when it is not loaded yet. It touches nothing of the
//   engine; its documents are handed to Assets::Prepare on the main thread.
// - The main thread then builds the tree a slice at a time, at the end of
//   each frame, for at most `sliceSeconds` of wall time per frame (at least
//   one object), so the frames of the running scene stay short.
// A build without threads (engine/threads.h) does the worker's reading on
// the main thread too, at the end of the first frame that may (after the
// worker's delay), then builds in slices as above.
//
// While held, the scene is outside the engine's list: nothing of it runs
// (no installer, injection, onCreate, onEnable), draws or is found by name.
// Once built and allowed, at the end of that frame it is taken into the
// engine, the scene it replaces (if any, and if still loaded) unloaded, and
// then its build closed (the lifecycle runs as for a scene loaded at once:
// what it looks up at its creation, the main camera, is its own) and the
// first-scene hooks notified. Allowed early, it activates as soon as it is
// built.
//
// A scene file that is missing or is not JSON fails the load: its errors are
// logged, state() is Failed, and failures() of SceneLoads counts it. Other
// errors (an unknown component) are logged and the scene still comes.
//
// Cancel() (also on app quit and when the engine goes; an owner that goes
// first cancels its load) stops the worker and joins it; the held scene is
// dropped unbuilt and nothing is posted anywhere.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/document.h"
#include "engine/engine.h"
#include "engine/scene/component.h"

namespace engine {

class ComponentRegistry;
class SlicedSceneBuild;

class AsyncSceneLoad {
 public:
  enum class State { Reading, Building, Built, Active, Failed, Cancelled };

  struct Options {
    // Main-thread building per frame, in seconds of wall time.
    double sliceSeconds = 0.004;
    // Unloaded when this scene activates.
    Scene* replacing = nullptr;
    // Tests: the worker sleeps this long before reading (a slow device).
    double workerDelaySeconds = 0;
  };

  // Starts the worker. `path` is relative to the assets folder.
  static std::shared_ptr<AsyncSceneLoad> Start(Engine& engine, const ComponentRegistry& registry, std::string path,
                                               Options options);
  static std::shared_ptr<AsyncSceneLoad> Start(Engine& engine, const ComponentRegistry& registry, std::string path) {
    return Start(engine, registry, std::move(path), Options{});
  }
  ~AsyncSceneLoad();
  AsyncSceneLoad(const AsyncSceneLoad&) = delete;
  AsyncSceneLoad& operator=(const AsyncSceneLoad&) = delete;

  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  bool allowSceneActivation() const { return allowActivation_; }
  State state() const { return state_; }
  // Active, Failed or Cancelled.
  bool isDone() const { return state_ == State::Active || state_ == State::Failed || state_ == State::Cancelled; }
  // The scene once active, else null.
  Scene* scene() const { return active_; }
  const std::string& path() const { return path_; }
  // Runs once, on the main thread, right after the scene has activated
  // (the replaced scene already unloaded) or the load has failed.
  void OnDone(std::function<void(AsyncSceneLoad&)> fn) { onDone_ = std::move(fn); }

  void Cancel();
  // One frame's share of the main thread's work (SceneLoads calls it).
  void Step();

  // What the worker hands over (defined in the source).
  struct Prepared;

 private:
  AsyncSceneLoad(Engine& engine, const ComponentRegistry& registry, std::string path, Options options);
  void StartWorker();
  void BeginBuilding(Prepared& prepared);
  void Activate();
  void Fail(const std::vector<std::string>& errors);
  void Finish();

  Engine& engine_;
  const ComponentRegistry& registry_;
  const std::string path_;
  const Options options_;
  State state_ = State::Reading;
  bool allowActivation_ = false;
  std::function<void(AsyncSceneLoad&)> onDone_;

  // Shared with the worker.
  std::mutex mutex_;
  std::unique_ptr<Prepared> prepared_;  // set once by the worker
  std::atomic<bool> cancelled_{false};
  std::thread worker_;
  // Without threads: the worker's reading, and when it may start.
  std::function<void()> mainThreadRead_;
  std::chrono::steady_clock::time_point mainThreadReadFrom_;

  std::unique_ptr<Scene> held_;
  std::unique_ptr<SlicedSceneBuild> build_;
  std::vector<std::string> parseErrors_;
  Scene* active_ = nullptr;
};

// A component holding a background-loaded scene until Transfer() lets it in
// (the game's AsyncSceneTransfer); what a splash screen releases.
class SceneTransfer : public Component {
 public:
  virtual void Transfer() = 0;
};

// The engine's background loads, stepped at the end of every frame.
class SceneLoads final : public System {
 public:
  ~SceneLoads() override;
  static SceneLoads& Of(Engine& engine);

  void Add(std::shared_ptr<AsyncSceneLoad> load) { loads_.push_back(std::move(load)); }
  size_t running() const { return loads_.size(); }
  // Loads whose worker is still reading.
  size_t reading() const;
  // Loads that failed since the engine started.
  int failures() const { return failures_; }

  void OnEndOfFrame() override;
  void OnAppQuit() override { CancelAll(); }

 private:
  friend class AsyncSceneLoad;
  void CancelAll();
  std::vector<std::shared_ptr<AsyncSceneLoad>> loads_;
  int failures_ = 0;
};

}  // namespace engine
