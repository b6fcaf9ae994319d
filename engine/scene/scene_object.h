// A node of the scene tree: name, active flag, layer, transform, children and
// the components it owns.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {

// A forward declaration is enough, since this header only stores a pointer to the scene, while
// scene.h includes this header.
class Scene;

// Owns its children and components, while the links to scene and parent are plain pointers. The
// owner of the object itself is its parent's child list or, for a root, the scene's root list;
// moving it means moving that unique_ptr.
class SceneObject final : public Object {
 public:
  SceneObject(Scene* scene, std::string name);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // "/Root/Child/Leaf", the form scene references use.
  std::string path() const;

  // The object's own switch only; it can be true while an inactive ancestor keeps the object
  // inactive in hierarchy.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Activating runs onCreate for components not yet created, then onEnable,
  // depth-first, synchronously. Deactivating runs onDisable and ends routines.
  void SetActive(bool active);

  int layer() const { return layer_; }
  // Keeps the layer within 0 to 31: -3 becomes 0 and 40 becomes 31.
  void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  SceneObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  // Null past the end. Indexing with a fresh bounds check also suits walks during which the child
  // list may change, where an iterator could become invalid.
  SceneObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  size_t siblingIndex() const;
  // Direct children only, inactive ones too.
  SceneObject* Find(std::string_view name) const;
  // All descendants, depth-first, inactive ones too.
  SceneObject* FindDeep(std::string_view name) const;
  // A "/"-separated path below this object ("A/B/C").
  SceneObject* FindPath(std::string_view path) const;

  SceneObject* CreateChild(std::string name);
  void SetParent(SceneObject* parent, bool worldPositionStays = true);

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = MakeComponent<T>(std::forward<A>(args)...);
    // Read before the move, which leaves c empty. Outside a build on an active object, onCreate
    // has already run when the pointer is returned, and onEnable too if the component is enabled.
    T* raw = c.get();
    AddComponentOwned(std::move(c));
    return raw;
  }
  Component* AddComponentOwned(std::unique_ptr<Component> c);

  template <class T>
  T* GetComponent() const {
    // Matches by dynamic_cast, so T may be a base class or an interface. The earliest added match
    // wins, and destroyed components are passed over.
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // Checks the ancestors too, so a search started below an inactive parent finds nothing unless
    // includeInactive is set.
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
      if (includeInactive || ch->activeSelf_)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    // The search begins with this object and ignores the active flags on the way up.
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // Destroyed components count until they are removed from the list, unlike in the typed lookups
  // above.
  size_t componentCount() const { return components_.size(); }
  Component* component(size_t i) const { return i < components_.size() ? components_[i].get() : nullptr; }

  bool isDestroyed() const { return destroyed_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend class Engine;

  // Appends to one shared list, this object's components before those of its children, so the
  // result is in depth-first order.
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (const auto& ch : children_)
      if (includeInactive || ch->activeSelf_) ch->CollectInChildren<T>(out, includeInactive);
  }

  // Rewritten for the whole subtree when Scene::DontDestroyOnLoad moves it.
  Scene* scene_;
  std::string name_;
  bool activeSelf_ = true;
  // Set by Scene::DestroyNow shortly before the object is freed. From then on lookups skip it, and
  // SetActive, SetParent and AddComponentOwned run no lifecycle callbacks.
  bool destroyed_ = false;
  int layer_ = 0;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  // The vector order is the sibling order that siblingIndex reports; a newly attached child goes
  // to the end.
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// These bodies stand here because they call into SceneObject, which must be a complete type by
// this point.
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
