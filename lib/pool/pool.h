// Named object pools. A `Pool` marks an object that carries an ObjectPool and
// registers that pool, under the object's own name, with a `PoolContainer`:
// the one on the pool's parent, else the one on the scene object named
// "***PoolContainer". Gameplay code then asks the container for an object by
// pool name:
//
//   container->GetObject("Dust", hitPoint);   // at hitPoint, no rotation
//
// A name the container does not know logs
//   [ ORVO E ][ Pool ] : <name> key is not exsit in the pools
// and hands out nothing, so every caller checks the take.
//
// Registration happens at the Pool's onCreate (a pool under an object that
// starts inactive registers at its first activation). A Pool without an
// ObjectPool beside it, or with no container to find, logs and registers
// nothing; a second pool under a name already taken logs, and the first stays.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
}

namespace Orvo::Pool {

class ObjectPool;

class PoolContainer : public engine::Component {
 public:
  static inline const std::string kSceneObjectName = "***PoolContainer";

  void onStart() override { isAfterCreate = true; }

  // Adds `pool` under `name`; false (logged) when the name is taken or the
  // pool is missing.
  bool Regist(const std::string& name, ObjectPool* pool);
  // The pool under `poolName`, or null.
  ObjectPool* GetPool(std::string_view poolName) const;
  // The next free object of the named pool, at the origin / at `position`
  // with no rotation / at `position` with `rotation`; null (logged) when no
  // pool has that name.
  engine::SceneObject* GetObject(std::string_view poolName);
  engine::SceneObject* GetObject(std::string_view poolName, engine::Vector3 position);
  engine::SceneObject* GetObject(std::string_view poolName, engine::Vector3 position, engine::Quaternion rotation);

  // True once the container has seen its first frame.
  bool IsAfterCreate() const { return isAfterCreate; }
  size_t PoolCount() const { return pools.size(); }

  static void Describe(engine::Fields<PoolContainer>&) {}

 private:
  std::map<std::string, engine::Ref<ObjectPool>, std::less<>> pools;
  bool isAfterCreate = false;
};

// The marker next to an ObjectPool; no fields.
class Pool : public engine::Component {
 public:
  void onCreate() override;

  static void Describe(engine::Fields<Pool>&) {}

 private:
  PoolContainer* FindContainer() const;
};

}  // namespace Orvo::Pool
