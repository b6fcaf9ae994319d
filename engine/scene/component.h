// A behaviour block attached to a scene object.
//
// Lifecycle (see Scene for the order): OnInject, onCreate, onEnable, onStart
// (once, just before the first onFrame), onFrame, onLateFrame, onDisable,
// onDestroy, plus onAppPause / onAppFocus / onAppQuit.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/ref.h"

namespace engine {

class Injector;
class SceneObject;
class Transform;
class Scene;

// Which per-frame hooks a component's type overrides. The engine walks only
// the components that override a hook, so the frame's cost follows the
// components that do work each frame rather than all that are enabled.
struct FrameHooks {
  bool frame = true;      // onFrame
  bool lateFrame = true;  // onLateFrame

  // Read from the type at compile time. An override the engine cannot see
  // (private or overloaded) counts as one.
  template <class T>
  static constexpr FrameHooks Of();
};

// Constructs a component stamped with its type's frame hooks. AddComponent<T>
// and the component registry make every component through it; one built any
// other way (a plain make_unique handed to AddComponentOwned) is walked for
// both hooks, which costs time but never a call.
template <class T, class... A>
std::unique_ptr<T> MakeComponent(A&&... args);

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  virtual void OnInject(Injector&) {}
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onAppPause(bool /*paused*/) {}
  virtual void onAppFocus(bool /*focused*/) {}
  virtual void onAppQuit() {}

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // Its onStart has run (true already while it runs).
  bool hasStarted() const { return started_; }

  SceneObject* sceneObject() const { return owner_; }
  Transform& transform() const;
  Scene* scene() const;
  // The C++ type name without namespaces, for logs.
  std::string TypeName() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Routines end when stopped, when the component is destroyed or when its
  // object is deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  // Delayed call keyed by name, on game time; runs on even while the object is
  // inactive, until cancelled or the component is destroyed.
  void Invoke(std::string_view name, float delaySeconds, std::function<void()> fn);
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;
  void CancelInvoke(std::string_view name);
  void CancelInvoke();

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Engine;
  template <class T, class... A>
  friend std::unique_ptr<T> MakeComponent(A&&... args);

  SceneObject* owner_ = nullptr;
  FrameHooks frameHooks_;
  bool enabled_ = true;
  bool injected_ = false;
  bool created_ = false;
  bool enableNotified_ = false;  // onEnable ran and onDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  int frameIndex_ = -1;      // slot in the engine's onFrame list
  int lateFrameIndex_ = -1;  // slot in the engine's onLateFrame list
  int routineCount_ = 0;
  int invokeCount_ = 0;
};

namespace detail {
// A type that does not override a hook names the base's member, so `&T::hook`
// has the type of a pointer to a member of Component.
template <class T>
constexpr bool OverridesOnFrame() {
  if constexpr (requires { &T::onFrame; }) {
    return !std::is_same_v<decltype(&T::onFrame), void (Component::*)()>;
  } else {
    return true;
  }
}
template <class T>
constexpr bool OverridesOnLateFrame() {
  if constexpr (requires { &T::onLateFrame; }) {
    return !std::is_same_v<decltype(&T::onLateFrame), void (Component::*)()>;
  } else {
    return true;
  }
}
}  // namespace detail

template <class T>
constexpr FrameHooks FrameHooks::Of() {
  static_assert(std::is_base_of_v<Component, T>);
  return {detail::OverridesOnFrame<T>(), detail::OverridesOnLateFrame<T>()};
}

template <class T, class... A>
std::unique_ptr<T> MakeComponent(A&&... args) {
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  c->Component::frameHooks_ = FrameHooks::Of<T>();
  return c;
}

}  // namespace engine
