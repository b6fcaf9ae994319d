/*
 * Changes a tiled sprite's size through one routine slot and the renderer found at onCreate. The
 * Play overloads that take a start value set it first, then hand over to the target-only Play,
 * which starts Animate under the shared handle. Animate steps from the renderer's own current
 * size, frame by frame. isPlay gates that stepping, so Pause leaves the routine waiting while Stop
 * ends it.
 */
#include "lib/animation/tiled_sprite_animator.h"

#include <utility>

#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "lib/util/util.h"

namespace Orvo::Animation {

void TiledSpriteAnimator::onCreate() {
  sprite = GetComponent<engine::SpriteRenderer>();
  originSize = CurrentSize();
}

engine::Vector2 TiledSpriteAnimator::CurrentSize() const { return sprite ? sprite->size() : engine::Vector2{}; }

void TiledSpriteAnimator::SetSpriteSize(engine::Vector2 size) {
  if (auto* s = sprite.get()) s->SetSize(size);
}

void TiledSpriteAnimator::Play(engine::Vector2 to, float duration, std::function<void()> onComplete) {
  Util::Util::StartRoutineSingleton(*this, animate, Animate(to, duration, std::move(onComplete)));
}

void TiledSpriteAnimator::Play(engine::Vector2 from, engine::Vector2 to, float duration,
                               std::function<void()> onComplete) {
  SetSpriteSize(from);
  Play(to, duration, std::move(onComplete));
}

void TiledSpriteAnimator::Play(float fromHeight, float toHeight, float duration, std::function<void()> onComplete) {
  const float width = CurrentSize().x;
  Play(engine::Vector2{width, fromHeight}, engine::Vector2{width, toHeight}, duration, std::move(onComplete));
}

void TiledSpriteAnimator::Stop() {
  Util::Util::StopRoutineSingleton(*this, animate);
  isPlay = false;
  if (auto* s = sprite.get()) s->SetEnabled(false);
}

engine::Routine TiledSpriteAnimator::Animate(engine::Vector2 to, float duration, std::function<void()> onComplete) {
  if (auto* s = sprite.get()) s->SetEnabled(true);
  isPlay = true;
  elapsed = 0;
  // Fixed once from the size at the start: a width going from 10 to 30 over 2 s changes by 10 per
  // second. A duration of 0 or less takes the zero rate, which avoids the division, and skips the
  // loop.
  const engine::Vector2 rate = duration > 0 ? (to - CurrentSize()) / duration : engine::Vector2{};
  while (elapsed < duration) {
    co_await engine::NextFrame();
    // Checked before elapsed grows, so a paused frame uses up none of the duration.
    if (!isPlay) continue;
    const float dt = engine::Time::deltaTime();
    elapsed += dt;
    SetSpriteSize(CurrentSize() + rate * dt);
  }
  // The last step can overshoot, since elapsed may pass duration; this puts the size back on the
  // target.
  SetSpriteSize(to);
  isPlay = false;
  if (onComplete) onComplete();
}

}  // namespace Orvo::Animation
