// Small scene look-ups the bot makes every frame.
#pragma once

#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace quorl::app {

// Looks the component up once and keeps a weak handle, so the bot does not
// walk the scene every frame.
template <class T>
T* FindComponent(engine::Ref<T>& cache, const char* objectName) {
  if (!cache) {
    engine::SceneObject* o = engine::Scene::FindIncludingInactive(objectName);
    cache = o ? o->GetComponent<T>() : nullptr;
  }
  return cache.get();
}

// The screen centre of a UI element, when it is shown.
inline bool ButtonCenter(const char* name, engine::Vector2& out) {
  engine::SceneObject* o = engine::Scene::Find(name);
  if (!o) return false;
  auto* rt = o->GetComponent<engine::RectTransform>();
  if (!rt) return false;
  engine::Vector3 c[4];
  rt->GetWorldCorners(c);
  out = {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  return true;
}

}  // namespace quorl::app
