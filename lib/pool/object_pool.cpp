/*
 * Keeps a ring of template instances and hands them out by activating them, with an instance's own
 * active flag as the only record of whether it is in use. Take first makes sure the pool is
 * filled, then asks NextFree, then Grow; both filling and growing go through MakeInstance. Once a
 * build fails, reportedBroken makes later attempts return null without another log line.
 */
#include "lib/pool/object_pool.h"

#include <fmt/format.h>

#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "lib/test/logger.h"

namespace Orvo::Pool {

namespace {
constexpr const char* kTag = "[ Pool ]";
}

void ObjectPool::Describe(engine::Fields<ObjectPool>& f) {
  f("objectTemplate", &ObjectPool::objectTemplate);
  f("count", &ObjectPool::count);
}

void ObjectPool::onStart() { Fill(); }

void ObjectPool::PrepareWhileHeld() { Fill(); }

std::string ObjectPool::PoolName() const { return sceneObject() ? sceneObject()->name() : std::string("?"); }

void ObjectPool::Fill() {
  if (filled) return;
  // Set before the loop, so a fill that fails partway is not started again by onStart,
  // PrepareWhileHeld or a later Take.
  filled = true;
  while (Size() < count)
    if (!MakeInstance()) return;
}

int ObjectPool::Size() const {
  int n = 0;
  // A slot whose object is gone tests false and is not counted, so Size() can be smaller than the
  // list.
  for (const auto& instance : instances)
    if (instance) ++n;
  return n;
}

int ObjectPool::ActiveCount() const {
  int n = 0;
  for (const auto& instance : instances)
    if (instance && instance->activeSelf()) ++n;
  return n;
}

engine::SceneObject* ObjectPool::Take(engine::Vector3 position, engine::Quaternion rotation) {
  Fill();
  engine::SceneObject* instance = NextFree();
  if (!instance) instance = Grow();
  if (!instance) return nullptr;
  engine::Transform& t = instance->transform();
  // Placed before it is activated, so onEnable code already sees the new position and rotation.
  t.SetPosition(position);
  t.SetRotation(rotation);
  instance->SetActive(true);
  return instance;
}

engine::SceneObject* ObjectPool::NextFree() {
  // Round the ring from after the last one handed out, so the oldest free
  // instance goes first.
  const size_t n = instances.size();
  for (size_t step = 0; step < n; ++step) {
    // With three slots and the cursor at 2, the order tried is 2, 0, 1.
    const size_t i = (cursor + step) % n;
    engine::SceneObject* instance = instances[i].get();
    if (instance && !instance->activeSelf()) {
      cursor = (i + 1) % n;
      return instance;
    }
  }
  return nullptr;
}

engine::SceneObject* ObjectPool::Grow() {
  engine::SceneObject* instance = MakeInstance();
  if (!instance) return nullptr;
  Test::Logger::Warning(fmt::format("pool \"{}\" has no free instance: grows to {}", PoolName(), Size()), kTag);
  // An appended instance sits in the last slot, so the next search starts after it at slot 0.
  // Growing from two to three puts it in slot 2.
  cursor = 0;
  return instance;
}

engine::SceneObject* ObjectPool::MakeInstance() {
  // A template that failed once fails again: say so once.
  if (reportedBroken) return nullptr;
  engine::Scene* owner = scene();
  engine::Assets* assets = owner && owner->engine() ? owner->engine()->Get<engine::Assets>() : nullptr;
  if (!owner || !assets || objectTemplate.empty()) {
    // A missing template name is reported ahead of missing assets when both apply.
    Test::Logger::Error(fmt::format("pool \"{}\" cannot make instances: {}", PoolName(),
                                    objectTemplate.empty() ? "no objectTemplate" : "no assets"),
                        kTag);
    reportedBroken = true;
    return nullptr;
  }
  // Inside a build bracket the instance is switched off before its lifecycle
  // starts: it gets onCreate and onEnable at its first take, not now.
  std::vector<std::string> errors;
  owner->BeginBuild();
  engine::SceneObject* instance =
      engine::InstantiateTemplate(*owner, assets->registry(), objectTemplate, sceneObject(), &errors);
  if (instance) instance->SetActive(false);
  owner->EndBuild();
  for (const auto& e : errors) Test::Logger::Error(fmt::format("pool \"{}\": {}", PoolName(), e), kTag);
  if (!instance) {
    reportedBroken = true;
    return nullptr;
  }
  // A dead instance's slot is reused before the list grows.
  for (auto& slot : instances)
    if (!slot) {
      slot = instance;
      return instance;
    }
  instances.emplace_back(instance);
  return instance;
}

}  // namespace Orvo::Pool
