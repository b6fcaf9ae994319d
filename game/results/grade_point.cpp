/*
 * Turns a target's marker children into a bullseye and three ring radii. The radii are fixed at
 * creation while the bullseye is read live, so a target may move afterwards, but rescaling it
 * would not update them.
 */
#include "game/results/grade_point.h"

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"

namespace quorl {

namespace {
// Dropping z keeps a marker's depth out of the radius: offsets of (3, 4, 9) give 5.
engine::Vector2 XY(engine::Vector3 v) { return {v.x, v.y}; }
}  // namespace

void GradePoint::onCreate() {
  engine::SceneObject& self = *sceneObject();
  xTrans = self.Find("X");
  if (!xTrans)
    engine::Log::Warningf("[ GradePoint ] \"{}\" has no child \"X\"; the bullseye is the object itself", self.path());
  // Has to follow the lookup of "X", since GetXPos falls back to this object without it.
  const engine::Vector2 x = GetXPos();
  const char* rings[] = {"S", "A", "B"};
  for (size_t i = 0; i < pointsDistance.size(); ++i) {
    const engine::SceneObject* ring = self.Find(rings[i]);
    if (!ring) {
      engine::Log::Warningf("[ GradePoint ] \"{}\" has no child \"{}\"; that ring holds nothing", self.path(),
                            rings[i]);
      pointsDistance[i] = 0;
      continue;
    }
    pointsDistance[i] = engine::Vector2::Distance(x, XY(ring->transform().position()));
  }
}

engine::Vector2 GradePoint::GetXPos() const {
  const engine::SceneObject* x = xTrans.get();
  return XY(x ? x->transform().position() : transform().position());
}

engine::Transform* GradePoint::GetXTrans() const {
  engine::SceneObject* x = xTrans.get();
  return x ? &x->transform() : nullptr;
}

}  // namespace quorl
