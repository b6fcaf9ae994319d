/*
 * Turns sprites from one endless routine, held in `framing`. Play replaces that routine, which
 * puts the cursor back to 0, and Stop ends it. Pause only sets a flag that the loop checks after
 * each wait.
 */
#include "lib/animation/sprite_frame_animation.h"

#include "engine/render/sprite_renderer.h"
#include "lib/test/logger.h"
#include "lib/util/util.h"

namespace Orvo::Animation {

void SpriteFrameAnimation::Describe(engine::Fields<SpriteFrameAnimation>& f) {
  f("sprites", &SpriteFrameAnimation::sprites);
  f("interval", &SpriteFrameAnimation::interval);
  f("ignoreTimeScale", &SpriteFrameAnimation::ignoreTimeScale);
  f("playOnEnable", &SpriteFrameAnimation::playOnEnable);
}

void SpriteFrameAnimation::onCreate() { sprite = GetComponent<engine::SpriteRenderer>(); }

void SpriteFrameAnimation::onEnable() {
  if (playOnEnable) Play();
}

bool SpriteFrameAnimation::IsPlaying() const { return IsRoutineRunning(framing); }

void SpriteFrameAnimation::Play() {
  isPause = false;
  // A book already running is stopped too, so Play without frames never leaves an old run going.
  if (sprites.empty() || !sprite) {
    Util::Util::StopRoutineSingleton(*this, framing);
    return;
  }
  Util::Util::StartRoutineSingleton(*this, framing, Framing());
}

void SpriteFrameAnimation::Stop() { Util::Util::StopRoutineSingleton(*this, framing); }

engine::Routine SpriteFrameAnimation::Framing() {
  int cursor = 0;
  while (true) {
    if (!isPause && !sprites.empty()) {
      // The remainder keeps the index valid if the list shrinks during a run: cursor 2 with two
      // sprites left shows sprite 0.
      if (auto* s = sprite.get()) s->SetSprite(sprites[static_cast<size_t>(cursor % static_cast<int>(sprites.size()))]);
      cursor = Util::Util::PlusPlus(cursor, sprites);
    }
    // The engine's waits last at least one frame, so an interval of 0 cannot
    // spin within a frame.
    if (ignoreTimeScale) {
      co_await engine::WaitForSecondsRealtime(interval);
    } else {
      co_await engine::WaitForSeconds(interval);
    }
  }
}

}  // namespace Orvo::Animation
