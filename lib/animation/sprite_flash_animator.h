// An alpha flash on the sprite renderer of its object: Play sets the alpha to
// `start` and fades it to `end` over `duration` (game time). A ping-pong flash
// repeats without end, eased by the authored `curve`, each pass starting
// again from `start` (the tween engine's default loop); a one-shot flash plays
// once with the default ease. Stop kills the flash and leaves the alpha where
// it is.
#pragma once

#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace engine {
class SpriteRenderer;
}

namespace Orvo::Animation {

class SpriteFlashAnimator : public engine::Component {
 public:
  // Authored.
  engine::AnimationCurve curve;
  bool isPingPong = false;

  void onCreate() override;

  void Play(float start, float end, float duration, bool isPingPong);
  void Stop();
  bool IsFlashing() const { return tweener.IsActive(); }

  static void Describe(engine::Fields<SpriteFlashAnimator>& f);

 private:
  engine::Ref<engine::SpriteRenderer> sprite;
  engine::Tween tweener;
};

}  // namespace Orvo::Animation
