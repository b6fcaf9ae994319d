/*
 * Moves its object between two authored local positions by a ratio, either at once or through a
 * PositionTween that onCreate adds to the same object. Every new Progress call and every disable
 * first stops the slide under way.
 */
#include "lib/animation/sprite_mask_progresser.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "lib/tween/tweeners.h"

namespace Orvo::Animation {

void SpriteMaskProgresser::Describe(engine::Fields<SpriteMaskProgresser>& f) {
  f("startLocalPos", &SpriteMaskProgresser::startLocalPos);
  f("endLocalPos", &SpriteMaskProgresser::endLocalPos);
  f("progressCurve", &SpriteMaskProgresser::progressCurve);
}

void SpriteMaskProgresser::onCreate() {
  spriteTrans = &transform();
  auto* tween = sceneObject()->AddComponent<Orvo::Tween::PositionTween>();
  tween->animCurve = progressCurve;
  tween->ignoreTimeScale = false;
  tween->isLoop = false;
  // A starting value only, as Progress sets the duration before each slide.
  tween->duration = 1;
  posTweener = tween;
}

void SpriteMaskProgresser::onDisable() { StopSliding(); }

void SpriteMaskProgresser::StopSliding() {
  if (auto* tween = posTweener.get(); tween && tween->IsPlaying()) tween->Stop();
}

void SpriteMaskProgresser::Progress(float targetRatio, float duration) {
  // The ratio is not clamped: from x 0 to 4, a ratio of 1.5 gives 6.
  const engine::Vector3 target = startLocalPos + (endLocalPos - startLocalPos) * targetRatio;
  Orvo::Tween::PositionTween* tween = posTweener.get();
  // A slide under way would carry on over a jump.
  StopSliding();
  if (duration == 0 || !tween) {
    if (spriteTrans) spriteTrans->SetLocalPosition(target);
    return;
  }
  // Starting from the present position lets a slide that was cut short go on without a jump.
  tween->fromLocalPos = spriteTrans->localPosition();
  tween->toLocalPos = target;
  tween->duration = duration;
  tween->Play();
}

}  // namespace Orvo::Animation
