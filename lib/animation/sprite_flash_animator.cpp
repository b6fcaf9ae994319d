/*
 * Runs an alpha fade as a single tween whose handle the component keeps, so Play can replace it
 * and Stop can end it.
 */
#include "lib/animation/sprite_flash_animator.h"

#include "engine/render/sprite_renderer.h"
#include "lib/util/util.h"

namespace Orvo::Animation {

void SpriteFlashAnimator::Describe(engine::Fields<SpriteFlashAnimator>& f) {
  f("curve", &SpriteFlashAnimator::curve);
  f("isPingPong", &SpriteFlashAnimator::isPingPong);
}

void SpriteFlashAnimator::onCreate() { sprite = GetComponent<engine::SpriteRenderer>(); }

void SpriteFlashAnimator::Play(float start, float end, float duration, bool pingPong) {
  engine::SpriteRenderer* s = sprite.get();
  if (!s) return;
  isPingPong = pingPong;
  // The old fade has to go first, or two tweens would write the same alpha.
  tweener.Kill();
  Util::Util::SetAlpha(*s, start);
  tweener = engine::tween::FadeTo(*s, end, duration);
  if (isPingPong) {
    tweener.SetLoops(-1);
    // An empty curve leaves the default ease in place.
    if (!curve.empty()) tweener.SetEase(curve);
  }
}

void SpriteFlashAnimator::Stop() { tweener.Kill(); }

}  // namespace Orvo::Animation
