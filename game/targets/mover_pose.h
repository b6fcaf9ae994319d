// For the mover tests: a stage group's whole pose as numbers, to tell
// whether anything under it moved.
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace quorl::testing {

// Every transform under `group` (local position, scale x and y, rotation),
// depth-first; objects named in `aside` (and what is under them) left out.
inline std::vector<float> Pose(const engine::SceneObject& group, std::initializer_list<std::string_view> aside = {}) {
  std::vector<float> out;
  std::function<void(const engine::SceneObject&)> walk = [&](const engine::SceneObject& o) {
    for (std::string_view name : aside)
      if (o.name() == name) return;
    const engine::Vector3 p = o.transform().localPosition();
    const engine::Vector3 s = o.transform().localScale();
    const engine::Quaternion q = o.transform().localRotation();
    out.insert(out.end(), {p.x, p.y, p.z, s.x, s.y, q.x, q.y, q.z, q.w});
    for (size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
  };
  walk(group);
  return out;
}

}  // namespace quorl::testing
