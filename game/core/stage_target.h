// What the core reads of a stage's target. The target components
// (TargetBehaviour and its family, game/targets) implement it, so the stage
// controller, the camera and the challenge counter need no target header:
//
//   class TargetBehaviour : public GameBehaviour, public StageTarget { ... };
//
// The stage controller keeps the current target as a StageTarget and emits it
// on its target-change stream; code that needs the full target casts with
// dynamic_cast<TargetBehaviour*>.
#pragma once

#include "engine/math/math.h"
#include "game/core/stage.h"

namespace engine {
class Component;
}

namespace quorl {

class StageTarget {
 public:
  virtual ~StageTarget() = default;
  // The stage record this target belongs to (its id is written by the stage
  // controller); null when unauthored.
  virtual Stage* GetStageData() const = 0;
  // The world point the result screen centres on.
  virtual engine::Vector3 GetTargetPos() = 0;
  // The component behind the target, for lifetime checks.
  virtual engine::Component& TargetComponent() = 0;

  // The stage's TargetInfo, copied; empty when there is no stage record.
  TargetInfo Info() const {
    const Stage* s = GetStageData();
    return s ? s->target : TargetInfo{};
  }
};

}  // namespace quorl
