/*
 * Backs the Instance() templates with a registry that Of() adds to an engine on first request,
 * names derived from a type, and a host object for a new instance. Instance() reads its registry
 * slot first; only when a search of the scenes finds nothing does it pass QualifiedName to
 * FindOrCreateHost. ShortName serves the log line.
 */
#include "lib/persistence/singleton.h"

#include <memory>

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"

namespace Orvo::Pattern::detail {

SingletonRegistry& SingletonRegistry::Of(engine::Engine& engine) {
  if (auto* r = engine.Get<SingletonRegistry>()) return *r;
  return *engine.Add(std::make_unique<SingletonRegistry>());
}

std::string QualifiedName(const std::type_info& type) {
  std::string name = engine::DemangledTypeName(type);
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    // Both colons are consumed, so "A::B" becomes "A.B"; a lone ':' is copied as it is.
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += name[i];
    }
  }
  return out;
}

std::string ShortName(const std::type_info& type) {
  const std::string name = engine::DemangledTypeName(type);
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

void LogMoreThanOne(const std::type_info& type) {
  engine::Log::Error("There is more than one " + ShortName(type) + " in the scene.");
}

engine::SceneObject* FindOrCreateHost(const std::string& name) {
  if (engine::SceneObject* existing = engine::Scene::Find(name)) return existing;
  engine::Engine& e = engine::Engine::Current();
  // Guards the index below: with no scenes, sceneCount() - 1 would not name a scene.
  if (e.sceneCount() == 0) {
    engine::Log::Error("[ Singleton ] no scene is loaded to hold " + name);
    return nullptr;
  }
  return e.scene(e.sceneCount() - 1)->CreateObject(name);
}

}  // namespace Orvo::Pattern::detail
