// A behaviour block attached to a scene object.
//
// Lifecycle (see Scene for the order): OnInject, onCreate, onEnable, onStart
// (once, just before the first onFrame), onFrame, onLateFrame, onDisable,
// onDestroy, plus onAppPause / onAppFocus / onAppQuit.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/ref.h"

namespace engine {

class Injector;
class SceneObject;
class Transform;
class Scene;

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

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool injected_ = false;
  bool created_ = false;
  bool enableNotified_ = false;  // onEnable ran and onDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  int frameIndex_ = -1;  // slot in the engine's frame list
  int routineCount_ = 0;
  int invokeCount_ = 0;
};

}  // namespace engine
