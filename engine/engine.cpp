/*
 * Runs the game one tick at a time: Tick advances the clock, drains platform events and posted
 * actions, then calls components, routines, delayed calls and systems in a fixed order. Game code
 * called along the way may start, stop or destroy things, so queues are moved out before they run,
 * lists are walked by index, and finished entries are marked and swept afterwards. postMutex_
 * guards just the incoming events and posted actions; the rest of the state belongs to the thread
 * that ticks.
 */
#include "engine/engine.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scene/guard.h"

namespace engine {

static Engine* gCurrent = nullptr;

namespace {

// Makes an engine current for one tick and restores the previous one however
// the tick ends.
class CurrentEngineScope {
 public:
  // With engines A and B built in that order, B is current between ticks; A.Tick makes A current
  // and then gives B back, so the facades called from A's components reach A.
  explicit CurrentEngineScope(Engine* engine) : saved_(gCurrent) { gCurrent = engine; }
  ~CurrentEngineScope() { gCurrent = saved_; }
  CurrentEngineScope(const CurrentEngineScope&) = delete;
  CurrentEngineScope& operator=(const CurrentEngineScope&) = delete;

 private:
  Engine* saved_;
};

// Holds the frame list walk depth raised for one walk, so that removals
// during the walk only clear slots.
class WalkScope {
 public:
  // A count, not a flag: if a walk starts inside another, the lists may close up only after the
  // outer one ends, since its loop still holds an index into them.
  explicit WalkScope(int& depth) : depth_(depth) { ++depth_; }
  ~WalkScope() { --depth_; }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;

 private:
  int& depth_;
};

}  // namespace

// The seed is read from config_, not from the parameter, which has been moved from by then. This
// relies on config_ being declared before random_.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed), clock_(std::make_unique<SystemClock>()) {
  previousCurrent_ = gCurrent;
  gCurrent = this;
}

Engine::~Engine() {
  // Scenes first: their components may still talk to systems while they go.
  while (!scenes_.empty()) UnloadScene(scenes_.back().get());
  for (auto& r : routines_)
    if (r->top && !r->done) r->top.destroy();
  routines_.clear();
  invokes_.clear();
  deliveries_.clear();
  while (!systems_.empty()) systems_.pop_back();
  gCurrent = previousCurrent_;
}

Engine& Engine::Current() { return *gCurrent; }
bool Engine::HasCurrent() { return gCurrent != nullptr; }

Scene* Engine::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(this, std::move(name)));
  return scenes_.back().get();
}

Scene* Engine::AdoptScene(std::unique_ptr<Scene> scene) {
  scenes_.push_back(std::move(scene));
  return scenes_.back().get();
}

// Destroys the roots last-first, then tells the systems, and frees the scene last, so the pointer
// stays valid in OnSceneUnloaded. A scene not in the list is ignored by address alone, without
// being dereferenced.
void Engine::UnloadScene(Scene* scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& s) { return s.get() == scene; });
  if (it == scenes_.end()) return;
  while (scene->rootCount() > 0) scene->DestroyNow(scene->root(scene->rootCount() - 1));
  ForEachSystem([&](System& s) { s.OnSceneUnloaded(scene); });
  CompactFrameList();
  if (scene == persistentScene_) persistentScene_ = nullptr;
  // Looked up again because the callbacks above may have changed scenes_ and made the first
  // iterator invalid.
  scenes_.erase(std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& s) { return s.get() == scene; }));
}

Scene* Engine::persistentScene() {
  if (!persistentScene_) persistentScene_ = CreateScene("DontDestroyOnLoad");
  return persistentScene_;
}

void Engine::AfterFirstSceneLoad(std::function<void()> hook) {
  if (firstSceneLoaded_) {
    hook();
    return;
  }
  firstSceneHooks_.push_back(std::move(hook));
}

void Engine::NotifySceneLoaded(Scene* scene) {
  if (firstSceneLoaded_ || !scene || scene == persistentScene_) return;
  firstSceneLoaded_ = true;
  // A hook may add another; it runs at once because the flag is set.
  std::vector<std::function<void()>> hooks = std::move(firstSceneHooks_);
  firstSceneHooks_.clear();
  for (auto& hook : hooks) hook();
}

void Engine::PushEvent(const PlatformEvent& e) {
  std::lock_guard lock(postMutex_);
  events_.push_back(e);
}

void Engine::Post(std::function<void()> fn) {
  std::lock_guard lock(postMutex_);
  posted_.push_back(std::move(fn));
}

// ---- frame list ----

namespace {

void Join(std::vector<Component*>& slots, int& index, Component* c) {
  if (index >= 0) return;
  index = static_cast<int>(slots.size());
  slots.push_back(c);
}

bool Leave(std::vector<Component*>& slots, int& index) {
  if (index < 0) return false;
  // Clears the slot without shifting the others, which keeps their stored indices and a running
  // walk's position right.
  slots[static_cast<size_t>(index)] = nullptr;
  index = -1;
  return true;
}

}  // namespace

void Engine::AddToFrameList(Component* c) {
  if (c->frameHooks_.frame) Join(frameList_.slots, c->frameIndex_, c);
  if (c->frameHooks_.lateFrame) Join(lateFrameList_.slots, c->lateFrameIndex_, c);
}

void Engine::RemoveFromFrameList(Component* c) {
  if (Leave(frameList_.slots, c->frameIndex_)) frameList_.dirty = true;
  if (Leave(lateFrameList_.slots, c->lateFrameIndex_)) lateFrameList_.dirty = true;
  if (walkDepth_ == 0) CompactFrameList();
}

void Engine::QueueStart(Component* c) {
  if (c->startQueued_) return;
  c->startQueued_ = true;
  pendingStarts_.push_back(c);
}

// Slides live components down in order and renumbers them: slots {A, null, C} become {A, C}, and
// C's index goes from 2 to 1. Without the new index, Leave would clear the wrong slot later.
void Engine::CompactFrameList() {
  if (walkDepth_ > 0) return;
  auto compact = [](FrameList& list, int Component::*index) {
    if (!list.dirty) return;
    size_t w = 0;
    for (Component* c : list.slots) {
      if (!c) continue;
      c->*index = static_cast<int>(w);
      list.slots[w++] = c;
    }
    list.slots.resize(w);
    list.dirty = false;
  };
  compact(frameList_, &Component::frameIndex_);
  compact(lateFrameList_, &Component::lateFrameIndex_);
}

// By index and up to the length at the start: a component that joins during
// the walk is first called next frame, one that leaves is not called again.
template <auto Hook>
void Engine::WalkFrameList(FrameList& list, std::string_view call) {
  {
    // The inner block ends this scope before CompactFrameList, which does nothing while the depth
    // is above zero.
    WalkScope walk(walkDepth_);
    for (size_t i = 0, n = list.slots.size(); i < n; ++i)
      if (Component* c = list.slots[i]) CallGameCode(c, call, [c] { (c->*Hook)(); });
  }
  CompactFrameList();
}

// ---- routines ----

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  // Held by pointer because the promise keeps the entry's address, which must survive growth of
  // routines_.
  auto entry = std::make_unique<detail::RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->owner = owner;
  entry->top = routine.release();
  entry->leaf = entry->top;
  entry->top.promise().entry = entry.get();
  detail::RoutineEntry* raw = entry.get();
  routines_.push_back(std::move(entry));
  // Counted before the first step, since ResumeEntry subtracts one again if the routine ends in
  // that step.
  ++owner->routineCount_;
  RoutineHandle h{raw->id};
  ResumeEntry(raw);  // the first step runs at once
  return h;
}

void Engine::ResumeEntry(detail::RoutineEntry* e) {
  e->wait = detail::WaitKind::None;
  e->pred = nullptr;
  e->running = true;
  // A throw inside the routine ends the whole routine (nested ones included)
  // and is reported here, at the boundary, with its owner.
  CallGameCode(e->owner, "routine", [e] {
    do {
      e->handOff = false;
      e->leaf.resume();
    } while (e->handOff);
    if (e->failure) std::rethrow_exception(std::exchange(e->failure, nullptr));
  });
  e->running = false;
  // Teardown waits until here because a coroutine frame must not be destroyed while it runs. The
  // entry itself stays, marked done, until ResumeRoutines sweeps it, so pointers and indices into
  // routines_ remain valid.
  if (e->done || e->stopped) {
    e->top.destroy();
    e->top = {};
    e->done = true;
    if (e->owner) --e->owner->routineCount_;
    e->owner = nullptr;
    routinesDirty_ = true;
  }
}

void Engine::StopRoutine(Component* owner, RoutineHandle h) {
  for (auto& e : routines_) {
    if (e->id != h.id || e->owner != owner || e->done) continue;
    if (e->running) {
      e->stopped = true;  // torn down when it next suspends
    } else {
      e->top.destroy();
      e->top = {};
      e->done = true;
      --owner->routineCount_;
      e->owner = nullptr;
      routinesDirty_ = true;
    }
    return;
  }
}

void Engine::StopRoutinesOf(Component* owner) {
  for (auto& e : routines_)
    if (e->owner == owner && !e->done && !e->stopped) StopRoutine(owner, RoutineHandle{e->id});
}

// A finished routine may be swept already or merely marked; both give false. Ids count up and are
// not reused, so an old handle does not match a newer routine.
bool Engine::IsRoutineRunning(RoutineHandle h) const {
  for (const auto& e : routines_)
    if (e->id == h.id) return !e->done && !e->stopped;
  return false;
}

bool Engine::PredicateHolds(detail::RoutineEntry* e) {
  if (!e->pred) return true;
  bool holds = false;
  // A predicate that throws ends its routine, as a throw inside it would.
  if (!CallGameCode(e->owner, "routine wait condition", [&] { holds = e->pred(); })) {
    StopRoutine(e->owner, RoutineHandle{e->id});
    return false;
  }
  return holds;
}

// Entries added during the pass lie past n; they took their first step in StartRoutine. The frame
// > waitFrame test keeps a wait with waitFrame 10 from ending before frame 11, even if its seconds
// are already over.
void Engine::ResumeRoutines(detail::WaitKind phase) {
  const size_t n = routines_.size();
  const int64_t frame = time_.frameCount;
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineEntry* e = routines_[i].get();
    if (e->done || e->stopped || e->running) continue;
    bool due = false;
    switch (e->wait) {
      case detail::WaitKind::Frame:
        due = phase == detail::WaitKind::Frame && frame > e->waitFrame;
        break;
      case detail::WaitKind::ScaledSeconds:
        due = phase == detail::WaitKind::Frame && frame > e->waitFrame && time_.time >= e->until - 1e-9;
        break;
      case detail::WaitKind::RealSeconds:
        due = phase == detail::WaitKind::Frame && frame > e->waitFrame && time_.realtimeSinceStartup >= e->until - 1e-9;
        break;
      case detail::WaitKind::Until:
        due = phase == detail::WaitKind::Frame && frame > e->waitFrame && PredicateHolds(e);
        break;
      case detail::WaitKind::EndOfFrame:
        due = phase == detail::WaitKind::EndOfFrame;
        break;
      // A routine that waits for this again after resuming moves once per fixed step, so several
      // times in a tick with several steps.
      case detail::WaitKind::FixedStep:
        due = phase == detail::WaitKind::FixedStep;
        break;
      case detail::WaitKind::None:
        break;
    }
    if (due) ResumeEntry(e);
  }
  if (routinesDirty_) {
    routinesDirty_ = false;
    std::erase_if(routines_, [](const auto& e) { return e->done && !e->running; });
  }
}

// ---- invokes ----

void Engine::AddInvoke(Component* owner, std::string_view name, float delay, std::function<void()> fn) {
  // A negative delay counts as zero. A zero delay set in onFrame runs in step 7 of the same tick;
  // set from a delayed call, it runs in the next one, since RunInvokes stops at the old length.
  invokes_.push_back({owner, std::string(name), time_.time + std::max(0.0f, delay), std::move(fn), true});
  ++owner->invokeCount_;
}

bool Engine::HasInvoke(const Component* owner, std::string_view name) const {
  for (const auto& i : invokes_)
    if (i.alive && i.owner == owner && i.name == name) return true;
  return false;
}

// Marks calls dead instead of erasing them, because the caller may itself be a delayed call that
// RunInvokes is in the middle of. With all set, name is ignored.
void Engine::CancelInvokes(Component* owner, std::string_view name, bool all) {
  for (auto& i : invokes_) {
    if (!i.alive || i.owner != owner || (!all && i.name != name)) continue;
    i.alive = false;
    i.fn = nullptr;
    --owner->invokeCount_;
    invokesDirty_ = true;
  }
}

void Engine::RunInvokes() {
  const size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!invokes_[i].alive || time_.time < invokes_[i].due - 1e-9) continue;
    // Moved out and marked dead before the call: the callback may grow invokes_ and move its
    // entries, and if it asks HasInvoke for its own name or adds itself again, the old entry no
    // longer counts.
    auto fn = std::move(invokes_[i].fn);
    invokes_[i].alive = false;
    --invokes_[i].owner->invokeCount_;
    invokesDirty_ = true;
    // May add invokes: the vector can grow, `i` stays valid.
    if (fn) CallGameCode(CallerTag(invokes_[i].owner), "delayed call", fn);
  }
  if (invokesDirty_) {
    invokesDirty_ = false;
    std::erase_if(invokes_, [](const Invocation& i) { return !i.alive; });
  }
}

// ---- delayed deliveries ----

void Engine::ScheduleAfterFrames(int frames, std::function<void()> fn) {
  // Scheduled in frame 10, a count of 0 or 1 comes due in frame 11.
  deliveries_.push_back({time_.frameCount + std::max(1, frames), 0, std::move(fn)});
}

void Engine::ScheduleAfterSeconds(float seconds, std::function<void()> fn) {
  deliveries_.push_back({-1, time_.time + std::max(0.0f, seconds), std::move(fn)});
}

void Engine::RunDeliveries() {
  if (deliveries_.empty()) return;
  deliveriesDue_.clear();
  // r reads and w writes, so waiting deliveries keep their order: with the first of three due, the
  // other two move to slots 0 and 1.
  size_t w = 0;
  for (size_t r = 0; r < deliveries_.size(); ++r) {
    Delivery& d = deliveries_[r];
    bool due = d.dueFrame >= 0 ? time_.frameCount >= d.dueFrame : time_.time >= d.dueTime - 1e-9;
    if (due) {
      deliveriesDue_.push_back(std::move(d));
    } else {
      if (w != r) deliveries_[w] = std::move(d);
      ++w;
    }
  }
  deliveries_.resize(w);
  // Moved out first: a delivery may schedule more.
  for (auto& d : deliveriesDue_) CallGameCode(nullptr, "delayed delivery", d.fn);
  deliveriesDue_.clear();
}

// ---- destroy ----

void Engine::QueueDestroy(SceneObject* o) { destroyObjects_.emplace_back(o); }
void Engine::QueueDestroy(Component* c) { destroyComponents_.emplace_back(c); }

// Runs at most 8 rounds, so objects that keep queuing others cannot hang the tick; what is left
// waits for the next one.
void Engine::RunDestroys() {
  // Destroying may queue more destroys (onDestroy of one destroys another).
  for (int round = 0; round < 8 && (!destroyComponents_.empty() || !destroyObjects_.empty()); ++round) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c || c->destroyed_) continue;
      SceneObject* o = c->owner_;
      o->scene()->DestroyComponentNow(c);
      auto& list = o->components_;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
          list.erase(it);
          break;
        }
    }
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& ref : objs)
      if (SceneObject* o = ref.get(); o && !o->destroyed_) o->scene()->DestroyNow(o);
  }
  CompactFrameList();
}

// ---- app events ----

template <class F>
void Engine::ForEachComponent(F&& f) {
  // Collected before any call, since a handler may add components or scenes. The state is checked
  // right before each call, so one disabled by an earlier handler is skipped.
  std::vector<Component*> all;
  for (auto& s : scenes_)
    for (auto* c : s->AllComponents<Component>(false)) all.push_back(c);
  for (Component* c : all)
    if (c->created_ && !c->destroyed_ && c->isActiveAndEnabled()) f(c);
}

void Engine::DispatchAppPause(bool paused) {
  if (paused == appPaused_) return;  // a window both minimized and hidden pauses once
  appPaused_ = paused;
  ForEachComponent([paused](Component* c) { CallGameCode(c, "onAppPause", [&] { c->onAppPause(paused); }); });
  ForEachSystem([&](System& s) { s.OnAppPause(paused); });
}

void Engine::DispatchAppFocus(bool focused) {
  ForEachComponent([focused](Component* c) { CallGameCode(c, "onAppFocus", [&] { c->onAppFocus(focused); }); });
}

void Engine::DispatchAppQuit() {
  ForEachComponent([](Component* c) { CallGameCode(c, "onAppQuit", [&] { c->onAppQuit(); }); });
  ForEachSystem([&](System& s) { s.OnAppQuit(); });
  quitRequested_ = true;
}

Engine::Stats Engine::stats() const {
  Stats s;
  for (Component* c : frameList_.slots)
    if (c) ++s.frameComponents;
  for (Component* c : lateFrameList_.slots)
    if (c) ++s.lateFrameComponents;
  s.routines = routines_.size();
  s.invokes = invokes_.size();
  return s;
}

// ---- the frame ----

void Engine::Tick(float realSeconds) {
  CurrentEngineScope current(this);

  // 1. Time
  if (!(realSeconds >= 0)) realSeconds = 0;  // also catches NaN
  // Uses appPaused_ as the last tick left it, so a pause arriving in step 2 stops time from the
  // next tick on. realtimeSinceStartup takes the full, uncapped span even while paused.
  const float unscaled = appPaused_ ? 0.0f : std::min(realSeconds, Time::kMaxDeltaTime);
  time_.realtimeSinceStartup += realSeconds;
  time_.unscaledDeltaTime = unscaled;
  time_.deltaTime = unscaled * time_.timeScale();
  time_.unscaledTime += unscaled;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  // 2. Platform events
  {
    // Swapped out under the lock and handled without it, so a handler may call PushEvent or Post
    // without a deadlock; an event pushed meanwhile waits for the next tick.
    std::lock_guard lock(postMutex_);
    std::swap(events_, eventsInFlight_);
  }
  for (const PlatformEvent& e : eventsInFlight_) {
    switch (e.kind) {
      case PlatformEvent::Kind::AppPause:
        DispatchAppPause(e.flag);
        break;
      case PlatformEvent::Kind::AppFocus:
        DispatchAppFocus(e.flag);
        break;
      case PlatformEvent::Kind::Quit:
        DispatchAppQuit();
        break;
      default:
        ForEachSystem([&](System& s) { s.OnPlatformEvent(e); });
        break;
    }
  }
  eventsInFlight_.clear();

  // 3. Main-thread queue
  RunPosted();

  // 4. onStart, for components enabled since the last frame (and those
  // enabled by an onStart of this pass).
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    // Indexed because onStart may enable components that append to this queue. One disabled or
    // destroyed since it was queued is passed over, and started_ is set before the call so that a
    // throw does not lead to a second onStart.
    Component* c = pendingStarts_[i];
    c->startQueued_ = false;
    if (!c->enableNotified_ || c->started_ || c->destroyed_) continue;
    c->started_ = true;
    CallGameCode(c, "onStart", [c] { c->onStart(); });
    // Joins before step 6, so the first onFrame comes in the same tick, unless onStart disabled or
    // destroyed the component.
    if (c->enableNotified_ && !c->destroyed_) AddToFrameList(c);
  }
  pendingStarts_.clear();

  // 5. Physics: fixed steps of scaled time.
  fixedAccumulator_ += time_.deltaTime;
  ForEachSystem([&](System& s) { s.OnBeforeFixedSteps(); });
  int steps = 0;
  // With steps of 0.02 s, for example, 0.05 s runs two and leaves 0.01 s for later ticks. The
  // small tolerance keeps a sum just short of a step from slipping to the next tick.
  while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-6f) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    ForEachSystem([&](System& s) { s.OnFixedStep(Time::fixedDeltaTime); });
    ResumeRoutines(detail::WaitKind::FixedStep);
    if (++steps >= 8) {
      fixedAccumulator_ = 0;  // never spiral after a long stall
      break;
    }
  }
  ForEachSystem([&](System& s) { s.OnAfterFixedSteps(); });

  // 6. onFrame
  WalkFrameList<&Component::onFrame>(frameList_, "onFrame");

  // 7. Routines, then delayed calls
  ResumeRoutines(detail::WaitKind::Frame);
  RunInvokes();

  // 8. Tweens
  ForEachSystem([&](System& s) { s.OnTweens(); });

  // 9. Delayed observable deliveries
  RunDeliveries();

  // 10. onLateFrame
  WalkFrameList<&Component::onLateFrame>(lateFrameList_, "onLateFrame");

  // 11. End of frame
  ResumeRoutines(detail::WaitKind::EndOfFrame);
  // Comes before rendering, so objects destroyed in this tick are not drawn.
  RunDestroys();
  ForEachSystem([&](System& s) { s.OnEndOfFrame(); });

  // 12. Rendering
  ForEachSystem([&](System& s) { s.OnRender(); });
}

void Engine::RunPosted() {
  {
    std::lock_guard lock(postMutex_);
    std::swap(posted_, postedInFlight_);
  }
  // Each action runs exactly once: a throwing one is logged and the rest of
  // its batch still runs, and the batch is cleared whatever they do.
  for (auto& fn : postedInFlight_) {
    std::function<void()> action = std::move(fn);
    // Emptied explicitly because a moved-from function has no certain content.
    fn = nullptr;
    CallGameCode(nullptr, "posted action", action);
  }
  postedInFlight_.clear();
}

}  // namespace engine
