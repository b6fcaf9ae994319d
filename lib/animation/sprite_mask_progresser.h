// Slides a sprite mask (its own object) between two local positions to show a
// progress ratio: 0 at startLocalPos, 1 at endLocalPos. Progress with a
// duration moves there from wherever the mask is, on game time, eased by
// progressCurve, through a PositionTween it attaches to its object at
// onCreate (duration 1, no loop); a duration of 0 jumps there. Disabling the
// object stops a slide where it is.
#pragma once

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace Orvo::Tween {
class PositionTween;
}

namespace Orvo::Animation {

class SpriteMaskProgresser : public engine::Component {
 public:
  // Authored.
  engine::Vector3 startLocalPos{};
  engine::Vector3 endLocalPos{};
  engine::AnimationCurve progressCurve;

  void onCreate() override;
  void onDisable() override;

  void Progress(float targetRatio, float duration);

  Orvo::Tween::PositionTween* PosTweener() const { return posTweener.get(); }

  static void Describe(engine::Fields<SpriteMaskProgresser>& f);

 private:
  void StopSliding();

  engine::Transform* spriteTrans = nullptr;  // its own transform
  engine::Ref<Orvo::Tween::PositionTween> posTweener;
};

}  // namespace Orvo::Animation
