// The engine: loaded scenes, the frame loop, and the services (systems) that
// modules plug in. One Engine::Tick does, in order:
//   1. time            2. platform events     3. main-thread queue
//   4. onStart         5. physics fixed steps 6. onFrame
//   7. routines, then delayed calls           8. tweens
//   9. delayed observable deliveries          10. onLateFrame
//   11. end-of-frame waits, deferred destroys, end-of-frame systems (prefs)
//   12. rendering
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/inject/injector.h"
#include "engine/math/math.h"
#include "engine/random/random.h"
#include "engine/scene/guard.h"
#include "engine/scene/scene.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

namespace engine {

// What the platform reports between frames.
struct PlatformEvent {
  enum class Kind { PointerDown, PointerUp, Tap, Back, AppPause, AppFocus, Quit };
  Kind kind = Kind::Tap;
  Vector2 position{};  // screen pixels, origin bottom-left
  int fingerId = 0;
  bool flag = false;  // paused / focused
};

// A service plugged into the frame loop. Each hook runs at its step.
class System {
 public:
  virtual ~System() = default;
  virtual void OnPlatformEvent(const PlatformEvent&) {}
  virtual void OnBeforeFixedSteps() {}
  virtual void OnFixedStep(float /*dt*/) {}
  virtual void OnAfterFixedSteps() {}
  virtual void OnTweens() {}
  virtual void OnEndOfFrame() {}
  virtual void OnRender() {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppQuit() {}
  virtual void OnSceneUnloaded(Scene*) {}
};

struct EngineConfig {
  std::string dataDir;  // "" keeps nothing on disk
  uint64_t seed = 1;
  bool headless = true;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the static facades (Time, Random, Prefs, ...) talk to: the most
  // recently constructed one still alive.
  static Engine& Current();
  static bool HasCurrent();

  const EngineConfig& config() const { return config_; }

  void Tick(float realSeconds);
  bool quitRequested() const { return quitRequested_; }
  // Between an app pause (the window minimized or hidden, a phone's
  // enter-background) and the return. Components hear onAppPause(true) once
  // however many platform events say so; meanwhile no time passes for the
  // game (deltas are 0, game and unscaled time stand), and the app's loop
  // waits for events instead of drawing.
  bool appPaused() const { return appPaused_; }
  void RequestQuit() { quitRequested_ = true; }

  // Scenes
  Scene* CreateScene(std::string name);
  // Takes in a scene built outside the engine's list (a background load
  // held until released): from now on it runs, draws and is found.
  Scene* AdoptScene(std::unique_ptr<Scene> scene);
  void UnloadScene(Scene* scene);
  // The scene of objects that survive scene loads ("DontDestroyOnLoad"),
  // created on first use. Scene replacements never unload it.
  Scene* persistentScene();

  // Start-up hooks: each runs once, right after the first scene file has
  // loaded (its onCreate and onEnable done, before its first frame), in the
  // order added; one added later runs at once.
  void AfterFirstSceneLoad(std::function<void()> hook);
  // Called by the scene loader when a scene file has loaded.
  void NotifySceneLoaded(Scene* scene);
  bool firstSceneLoaded() const { return firstSceneLoaded_; }
  size_t sceneCount() const { return scenes_.size(); }
  Scene* scene(size_t i) const { return i < scenes_.size() ? scenes_[i].get() : nullptr; }
  Injector& projectInjector() { return projectInjector_; }

  // Systems, found by the type they were added as. Get runs many times a
  // frame (every Instance() and facade call), so the type is a key compared
  // by address: type_info comparison falls back to comparing names.
  template <class T>
  T* Add(std::unique_ptr<T> system) {
    T* raw = system.get();
    systems_.push_back({SystemKey<T>(), std::move(system)});
    return raw;
  }
  template <class T>
  T* Get() const {
    const void* key = SystemKey<T>();
    for (const auto& s : systems_)
      if (s.key == key) return static_cast<T*>(s.system.get());
    return nullptr;
  }

  // Platform events are queued and handled at step 2 of the next tick.
  void PushEvent(const PlatformEvent& e);
  // Thread-safe: runs fn on the main thread at step 3.
  void Post(std::function<void()> fn);

  TimeState& timeState() { return time_; }
  RandomGenerator& random() { return random_; }
  Clock& clock() { return *clock_; }
  void SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }

  // Deliveries of delayed observables (step 9).
  void ScheduleAfterFrames(int frames, std::function<void()> fn);
  void ScheduleAfterSeconds(float seconds, std::function<void()> fn);

  struct Stats {
    size_t frameComponents = 0;      // walked for onFrame
    size_t lateFrameComponents = 0;  // walked for onLateFrame
    size_t routines = 0;
    size_t invokes = 0;
  };
  Stats stats() const;

 private:
  friend class Scene;
  friend class Component;
  friend class SceneObject;
  friend struct detail::WaitAwaiter;
  friend class Routine;

  // One address per type in the program: the engine and everything above it
  // link statically into one executable.
  template <class T>
  static const void* SystemKey() {
    static const char key = 0;
    return &key;
  }
  struct SystemSlot {
    const void* key;
    std::unique_ptr<System> system;
  };
  struct Invocation {
    Component* owner;
    std::string name;
    double due;
    std::function<void()> fn;
    bool alive;
  };
  struct Delivery {
    int64_t dueFrame;  // -1: by time
    double dueTime;
    std::function<void()> fn;
  };

  // The components one per-frame hook walks: started, enabled, and of a type
  // that overrides the hook, in the order they joined. A component leaving
  // during a walk clears its slot; the list closes up after the walk.
  struct FrameList {
    std::vector<Component*> slots;
    bool dirty = false;
  };
  // Frame list membership (started, enabled components): the onFrame and
  // onLateFrame lists each take the component when its type overrides theirs.
  void AddToFrameList(Component* c);
  void RemoveFromFrameList(Component* c);
  void QueueStart(Component* c);
  void CompactFrameList();
  template <auto Hook>
  void WalkFrameList(FrameList& list, std::string_view call);

  // Routines
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(Component* owner, RoutineHandle h);
  void StopRoutinesOf(Component* owner);
  bool IsRoutineRunning(RoutineHandle h) const;
  void ResumeRoutines(detail::WaitKind phase);
  void ResumeEntry(detail::RoutineEntry* e);
  bool PredicateHolds(detail::RoutineEntry* e);
  void FreeEntry(size_t index);

  // Invokes
  void AddInvoke(Component* owner, std::string_view name, float delay, std::function<void()> fn);
  bool HasInvoke(const Component* owner, std::string_view name) const;
  void CancelInvokes(Component* owner, std::string_view name, bool all);
  void RunInvokes();

  void QueueDestroy(SceneObject* o);
  void QueueDestroy(Component* c);
  void RunDestroys();
  void RunDeliveries();
  void RunPosted();
  void DispatchAppPause(bool paused);
  void DispatchAppFocus(bool focused);
  void DispatchAppQuit();
  template <class F>
  void ForEachComponent(F&& f);
  // By index: a hook may add a system (Haptics::Current() or a service
  // installed on first use), and a range-for would walk a reallocated vector.
  // A system added mid-walk joins at the next step.
  template <class F>
  void ForEachSystem(F&& f) {
    const size_t count = systems_.size();
    for (size_t i = 0; i < count && i < systems_.size(); ++i) f(*systems_[i].system);
  }

  EngineConfig config_;
  Engine* previousCurrent_ = nullptr;
  TimeState time_;
  RandomGenerator random_;
  std::unique_ptr<Clock> clock_;
  Injector projectInjector_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* persistentScene_ = nullptr;
  std::vector<std::function<void()>> firstSceneHooks_;
  bool firstSceneLoaded_ = false;
  std::vector<SystemSlot> systems_;
  bool quitRequested_ = false;
  bool appPaused_ = false;

  std::vector<PlatformEvent> events_;
  std::vector<PlatformEvent> eventsInFlight_;
  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> postedInFlight_;

  std::vector<Component*> pendingStarts_;
  FrameList frameList_;
  FrameList lateFrameList_;
  int walkDepth_ = 0;

  std::vector<std::unique_ptr<detail::RoutineEntry>> routines_;
  uint64_t nextRoutineId_ = 1;
  bool routinesDirty_ = false;

  std::vector<Invocation> invokes_;
  bool invokesDirty_ = false;

  std::vector<Delivery> deliveries_;
  std::vector<Delivery> deliveriesDue_;

  std::vector<Ref<SceneObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  float fixedAccumulator_ = 0;
};

namespace detail {
struct RoutineEntry {
  uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle top;
  coro::coroutine_handle<> leaf;  // the innermost running routine
  bool handOff = false;           // leaf changed within this step: resume it too
  WaitKind wait = WaitKind::None;
  double until = 0;
  int64_t waitFrame = 0;
  std::function<bool()> pred;
  bool done = false;
  bool stopped = false;
  bool running = false;
  std::exception_ptr failure;  // what the routine threw, reported by the engine
};
}  // namespace detail

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) {
  Engine& e = Engine::Current();
  for (size_t i = 0; i < e.sceneCount(); ++i) {
    auto all = e.scene(i)->AllComponents<T>(includeInactive);
    if (!all.empty()) return all.front();
  }
  return nullptr;
}

}  // namespace engine
