/*
 * Moves work from any thread to the main thread through a shared queue that one component drains
 * in its frame callback. That component records itself in SdkState when created and clears the
 * entry when destroyed; Instance() builds a new one while the entry is empty. The queue belongs to
 * SdkState, so waiting actions do not depend on the component's lifetime.
 */
#include "publisher/core/main_thread_dispatcher.h"

#include <exception>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "publisher/core/sdk_state.h"

namespace Pellam {

void DispatchQueue::Enqueue(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  _commands.push_back(std::move(action));
}

bool DispatchQueue::empty() {
  std::lock_guard lock(mutex_);
  return _commands.empty();
}

size_t DispatchQueue::Drain() {
  size_t ran = 0;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (_commands.empty()) return ran;
      // running_ is empty here, so new actions collect in an empty vector while this batch runs.
      // An action must not call Drain itself, since that could swap running_ under the loop below.
      std::swap(_commands, running_);
    }
    for (auto& action : running_) {
      ++ran;
      try {
        action();
      } catch (const std::exception& e) {
        engine::Log::Errorf("[ MainThreadDispatcher ] a queued action threw: {}", e.what());
      } catch (...) {
        engine::Log::Error("[ MainThreadDispatcher ] a queued action threw a non-standard exception");
      }
    }
    running_.clear();
  }
}

MainThreadDispatcher* MainThreadDispatcher::Instance() {
  SdkState& state = SdkState::Current();
  if (MainThreadDispatcher* d = state.dispatcher.get()) return d;
  engine::Scene* scene = engine::Engine::Current().persistentScene();
  engine::SceneObject* host = scene->CreateObject("PellamMainThreadDispatcher");
  return host->AddComponent<MainThreadDispatcher>();
}

std::shared_ptr<DispatchQueue> MainThreadDispatcher::Queue() {
  Instance();
  return SdkState::Current().queue;
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) { Queue()->Enqueue(std::move(action)); }

void MainThreadDispatcher::EnqueueRoutine(engine::Routine routine) {
  // std::function accepts only copyable callables, so the routine sits behind a shared_ptr and is
  // moved out when the action runs.
  auto held = std::make_shared<engine::Routine>(std::move(routine));
  Enqueue([held] {
    if (MainThreadDispatcher* d = Instance()) d->StartRoutine(std::move(*held));
  });
}

void MainThreadDispatcher::onCreate() {
  SdkState& state = SdkState::Current();
  if (MainThreadDispatcher* other = state.dispatcher.get(); other && other != this) {
    // Removes the whole scene object, including other components on it.
    engine::Scene::Destroy(sceneObject());
    return;
  }
  state.dispatcher = this;
  engine::Engine& e = engine::Engine::Current();
  if (scene() == e.persistentScene()) return;
  // Authored in a scene: moved at the next frame, not while the scene's
  // build walks its roots.
  e.Post([self = engine::Ref<MainThreadDispatcher>(this)] {
    if (self) engine::Scene::DontDestroyOnLoad(self->sceneObject());
  });
}

void MainThreadDispatcher::onFrame() {
  // A duplicate still awaiting destruction fails this test and leaves the queue alone.
  if (SdkState::Current().dispatcher.get() == this) SdkState::Current().queue->Drain();
}

void MainThreadDispatcher::onDestroy() {
  SdkState& state = SdkState::Current();
  if (state.dispatcher.get() == this) state.dispatcher = nullptr;
}

}  // namespace Pellam
