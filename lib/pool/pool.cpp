/*
 * Connects pools to the names gameplay code asks for. On creation a Pool finds its sibling
 * ObjectPool and a container, then registers the one with the other under its object's name.
 * GetObject looks the name up and leaves placing and activating to ObjectPool::Take, so a null
 * result means either an unknown name or a pool that could not build an instance.
 */
#include "lib/pool/pool.h"

#include <fmt/format.h>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "lib/pool/object_pool.h"
#include "lib/test/logger.h"

namespace Orvo::Pool {

namespace {
constexpr const char* kTag = "[ Pool ]";
}

bool PoolContainer::Regist(const std::string& name, ObjectPool* pool) {
  if (!pool) {
    Test::Logger::Error(fmt::format("no pool to register under \"{}\"", name), kTag);
    return false;
  }
  auto it = pools.find(name);
  // A name is taken only while its pool lives; an entry whose reference has gone null is
  // overwritten below.
  if (it != pools.end() && it->second) {
    Test::Logger::Error(fmt::format("\"{}\" is already a pool here; the second one is not registered", name), kTag);
    return false;
  }
  pools[name] = pool;
  return true;
}

ObjectPool* PoolContainer::GetPool(std::string_view poolName) const {
  // The map's std::less<> comparator lets a string_view be looked up without building a
  // std::string.
  auto it = pools.find(poolName);
  return it == pools.end() ? nullptr : it->second.get();
}

engine::SceneObject* PoolContainer::GetObject(std::string_view poolName) {
  return GetObject(poolName, {}, engine::Quaternion::identity());
}

engine::SceneObject* PoolContainer::GetObject(std::string_view poolName, engine::Vector3 position) {
  return GetObject(poolName, position, engine::Quaternion::identity());
}

engine::SceneObject* PoolContainer::GetObject(std::string_view poolName, engine::Vector3 position,
                                              engine::Quaternion rotation) {
  ObjectPool* pool = GetPool(poolName);
  // Also reached when the name is registered but its pool is gone, since GetPool returns null for
  // both.
  if (!pool) {
    Test::Logger::Error(fmt::format("{} key is not exsit in the pools", poolName), kTag);
    return nullptr;
  }
  return pool->Take(position, rotation);
}

PoolContainer* Pool::FindContainer() const {
  // Only the direct parent is asked, not higher ancestors. A parent without a container falls
  // through to the named object, which is found even while inactive.
  if (engine::SceneObject* parent = sceneObject()->parent())
    if (auto* container = parent->GetComponent<PoolContainer>()) return container;
  engine::Scene* s = scene();
  engine::SceneObject* named = s ? s->FindObjectIncludingInactive(PoolContainer::kSceneObjectName) : nullptr;
  return named ? named->GetComponent<PoolContainer>() : nullptr;
}

void Pool::onCreate() {
  const std::string& name = sceneObject()->name();
  auto* pool = GetComponent<ObjectPool>();
  if (!pool) {
    Test::Logger::Error(fmt::format("\"{}\" has no ObjectPool beside its Pool; nothing is registered", name), kTag);
    return;
  }
  PoolContainer* container = FindContainer();
  if (!container) {
    Test::Logger::Error(fmt::format("\"{}\" finds no PoolContainer on its parent and no \"{}\"; nothing is registered",
                                    name, PoolContainer::kSceneObjectName),
                        kTag);
    return;
  }
  container->Regist(name, pool);
}

}  // namespace Orvo::Pool
