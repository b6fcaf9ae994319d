// The bullseye and grade rings of a target, authored as marker children:
// "X" is the bullseye, and the XY distances from "X" to "S", "A" and "B" are
// the radii of the S, A and B rings, measured once in onCreate.
//
// A missing marker is logged; a missing ring reads as radius 0, which holds
// nothing (the grade test is strict), and a missing "X" measures from the
// GradePoint's own object.
#pragma once

#include <array>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace quorl {

class GradePoint : public engine::Component {
 public:
  void onCreate() override;

  // The bullseye's world XY, read now.
  engine::Vector2 GetXPos() const;
  // The S, A and B radii.
  const std::array<float, 3>& GetPointsDistance() const { return pointsDistance; }
  // The bullseye's transform; null when there is no "X".
  engine::Transform* GetXTrans() const;

  static void Describe(engine::Fields<GradePoint>&) {}

 private:
  engine::Ref<engine::SceneObject> xTrans;
  std::array<float, 3> pointsDistance{};
};

}  // namespace quorl
