// A loaded scene: the root objects, the scene's injector, and the lifecycle
// contract.
//
// 1. Loading builds the whole tree inside a build (BeginBuild/EndBuild).
//    Closing it runs every Installer, injects every component (active or
//    not), then onCreate for every component on an object active in
//    hierarchy, depth-first, and only then onEnable for the enabled ones.
// 2. An object inactive at load gets onCreate at its first activation.
// 3. Deactivation runs onDisable depth-first and ends routines (tweens and
//    delayed calls go on).
// 4. Destroy takes effect at the end of the frame.
// 5. Any callback may change the tree; every walk is safe against it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/inject/injector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

class Engine;

// Binds the scene's central instances before anything is injected.
class Installer : public Component {
 public:
  virtual void InstallBindings(Injector& injector) = 0;
};

class Scene {
 public:
  Scene(Engine* engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine* engine() const { return engine_; }
  Injector& injector() { return injector_; }

  // A new root (parent null) or child object. Outside a build, components
  // added to it start their lifecycle at once.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  size_t rootCount() const { return roots_.size(); }
  SceneObject* root(size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }

  // While a build is open, new objects and components wait; EndBuild runs the
  // installers, injection, onCreate and onEnable for everything built.
  void BeginBuild();
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }

  // Active objects only / any object, depth-first over the roots.
  SceneObject* FindObject(std::string_view name) const;
  SceneObject* FindObjectIncludingInactive(std::string_view name) const;
  // "/A/B" from the roots.
  SceneObject* FindPath(std::string_view path) const;

  // Searches every loaded scene of the running engine.
  static SceneObject* Find(std::string_view name);
  static SceneObject* FindIncludingInactive(std::string_view name);
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);

  // Deferred to the end of the frame.
  static void Destroy(SceneObject* object);
  static void Destroy(Component* component);
  // Moves the object (made a root first) into the engine's persistent scene,
  // so that unloading the scene it came from leaves it alive.
  static void DontDestroyOnLoad(SceneObject* object);

  template <class T>
  std::vector<T*> AllComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& r : roots_)
      if (includeInactive || r->activeSelf()) {
        auto part = r->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), part.begin(), part.end());
      }
    return out;
  }

 private:
  friend class SceneObject;
  friend class Component;
  friend class Engine;

  void Inject(Component* c);
  // Lifecycle walks used by SetActive, AddComponent and EndBuild.
  void ActivateSubtree(SceneObject* root);
  void DeactivateSubtree(SceneObject* root);
  void CreateComponent(Component* c);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void DestroyNow(SceneObject* object);
  void DestroyComponentNow(Component* c);
  void RemoveRoot(SceneObject* object);
  static void SetSceneOfSubtree(SceneObject* object, Scene* scene);

  // Component lists for the activation walks, one per nesting level (a
  // callback may activate another subtree mid-walk), kept so that switching
  // pooled objects on and off allocates nothing once warm.
  class ScratchList {
   public:
    explicit ScratchList(Scene& scene);
    ~ScratchList();
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    std::vector<Component*>& list() { return *list_; }

   private:
    Scene& scene_;
    std::vector<Component*>* list_;
  };

  Engine* engine_;
  std::string name_;
  Injector injector_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  int buildDepth_ = 0;
  std::vector<std::unique_ptr<std::vector<Component*>>> scratch_;
  size_t scratchDepth_ = 0;
};

}  // namespace engine
