// Eases a tween by an authored curve. An unauthored (empty) curve would hold
// the tween still, so the tween keeps the engine's default ease then.
#pragma once

#include "engine/math/curve.h"
#include "engine/tween/tween.h"

namespace quorl {

inline engine::Tween Eased(engine::Tween t, const engine::AnimationCurve& curve) {
  if (!curve.empty()) t.SetEase(curve);
  return t;
}

}  // namespace quorl
