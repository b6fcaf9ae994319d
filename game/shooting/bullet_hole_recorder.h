// Where the bullet reports each shot: a hit leaves a hole on the target, a
// miss only dust, and both are recorded relative to the target's position.
// BulletHoleMaker (on the scene object "BulletHoleMaker") implements it; the
// bullet finds it by that name and does without it while the scene has none.
#pragma once

#include "engine/math/math.h"
#include "game/core/game_behaviour.h"

namespace quorl {

class BulletHoleRecorder : public GameBehaviour {
 public:
  virtual void MakeTargetBulletHole(engine::Vector3 to, engine::Vector2 targetPos) = 0;
  virtual void MakeDefaultBulletHole(engine::Vector3 to, engine::Vector2 targetPos) = 0;
};

}  // namespace quorl
