// Scene-wide services reached as T::Instance().
//
// Instance() returns the cached instance while its component exists; else the
// first active T in the loaded scenes (logging "There is more than one T in the
// scene." when there are several); else a new T on an active object named after
// T's full type name ("Orvo.Localize.Language"), created in the newest scene
// when there is none. The cache lives in the running engine, not in a global,
// so every engine (and every test) starts without one.
#pragma once

#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Orvo::Pattern {

namespace detail {

// The engine system that remembers the resolved instance per type.
class SingletonRegistry final : public engine::System {
 public:
  static SingletonRegistry& Of(engine::Engine& engine);
  engine::Ref<engine::Component>& Slot(std::type_index type) { return instances_[type]; }
  void*& DesignSlot(std::type_index type) { return designs_[type]; }

 private:
  std::map<std::type_index, engine::Ref<engine::Component>> instances_;
  std::map<std::type_index, void*> designs_;
};

// "Orvo::Localize::Language" -> "Orvo.Localize.Language" / "Language".
std::string QualifiedName(const std::type_info& type);
std::string ShortName(const std::type_info& type);
void LogMoreThanOne(const std::type_info& type);
// An active object with that name in any loaded scene, else a new root object
// in the newest scene; null when no scene is loaded.
engine::SceneObject* FindOrCreateHost(const std::string& name);

}  // namespace detail

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    engine::Engine& e = engine::Engine::Current();
    engine::Ref<engine::Component>& slot = detail::SingletonRegistry::Of(e).Slot(std::type_index(typeid(T)));
    if (auto* cached = dynamic_cast<T*>(slot.get())) return cached;

    std::vector<T*> found;
    for (size_t i = 0; i < e.sceneCount(); ++i) {
      auto part = e.scene(i)->template AllComponents<T>(false);
      found.insert(found.end(), part.begin(), part.end());
    }
    T* instance = nullptr;
    if (!found.empty()) {
      if (found.size() > 1) detail::LogMoreThanOne(typeid(T));
      instance = found.front();
    } else if (engine::SceneObject* host = detail::FindOrCreateHost(detail::QualifiedName(typeid(T)))) {
      instance = host->AddComponent<T>();
    }
    slot = instance;
    return instance;
  }

 protected:
  Singleton() = default;
};

// The first loaded design record of type T (from the engine's assets), or
// null; nothing is logged or created. Records live as long as the engine.
template <class T>
class SingletonDesignAsset : public engine::DesignAsset {
 public:
  static T* Instance() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    engine::Engine& e = engine::Engine::Current();
    void*& slot = detail::SingletonRegistry::Of(e).DesignSlot(std::type_index(typeid(T)));
    if (!slot) {
      if (auto* assets = e.Get<engine::Assets>()) {
        std::vector<T*> all = assets->template AllRecords<T>();
        if (!all.empty()) slot = all.front();
      }
    }
    return static_cast<T*>(slot);
  }

 protected:
  SingletonDesignAsset() = default;
};

}  // namespace Orvo::Pattern
