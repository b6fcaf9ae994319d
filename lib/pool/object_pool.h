// A pool of reusable instances of one template: the object-pool service the
// named pools (lib/pool/pool.h) stand on.
//
// The pool makes `count` instances of `objectTemplate` (a template name,
// "effects/dust") as inactive children of its own object before the first
// frame (at onStart), or at the first Take when that comes sooner (a pool on
// an object that starts inactive). Take hands out the next inactive instance,
// placed at a world position and rotation and activated; an instance is free
// again as soon as it is deactivated, wherever it has been re-parented. When
// every instance is in use the pool grows by one, with one log line naming the
// pool, so a take never fails while the template can be built.
//
// Instances are made by the template loader, so their components get the
// whole lifecycle (injection, onCreate at their first activation). Filling at
// onCreate would build objects while the scene load is still creating its own
// components; onStart comes after the load. A scene built in the background
// fills its pools while it is held (PrepareWhileHeld), before it runs, so
// its first frames build nothing.
//
// Taking and freeing allocate nothing once the pool has grown to its peak.
#pragma once

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/held_scene.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
}

namespace Orvo::Pool {

class ObjectPool : public engine::Component, public engine::PreparedWhileHeld {
 public:
  // Authored.
  std::string objectTemplate;  // a template name under assets/templates
  int count = 0;               // instances made before the first take

  void onStart() override;
  void PrepareWhileHeld() override;

  // The next free instance at `position` with `rotation` (world), active.
  // Null only when the template cannot be built (logged).
  engine::SceneObject* Take(engine::Vector3 position, engine::Quaternion rotation);
  // Makes instances until there are `count` of them; once.
  void Fill();

  // Instances made so far (living ones).
  int Size() const;
  // Instances in use (active).
  int ActiveCount() const;

  static void Describe(engine::Fields<ObjectPool>& f);

 private:
  engine::SceneObject* NextFree();
  engine::SceneObject* Grow();
  engine::SceneObject* MakeInstance();
  std::string PoolName() const;

  std::vector<engine::Ref<engine::SceneObject>> instances;
  size_t cursor = 0;
  bool filled = false;
  bool reportedBroken = false;
};

}  // namespace Orvo::Pool
