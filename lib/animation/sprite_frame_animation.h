// A flip book on the sprite renderer of its object: every `interval` seconds
// (game time, or real time with ignoreTimeScale) the next of `sprites` is
// shown, wrapping round. With playOnEnable it starts each time the object is
// enabled.
//
//   Play()   clears the pause and starts over at frame 0
//   Pause()  the shown frame stays; the book waits on without turning
//   Stop()   ends it; the shown frame stays
//
// No frames: nothing happens. An interval of 0 or less turns one frame per
// engine frame (a wait never ends within the frame it starts).
#pragma once

#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class SpriteRenderer;
}

namespace Orvo::Animation {

class SpriteFrameAnimation : public engine::Component {
 public:
  // Authored.
  std::vector<std::shared_ptr<const engine::Sprite>> sprites;
  float interval = 0.1f;
  bool ignoreTimeScale = false;
  bool playOnEnable = false;

  void onCreate() override;
  void onEnable() override;

  void Play();
  void Pause() { isPause = true; }
  void Stop();

  bool IsPause() const { return isPause; }
  bool IsPlaying() const;

  static void Describe(engine::Fields<SpriteFrameAnimation>& f);

 private:
  engine::Routine Framing();

  engine::Ref<engine::SpriteRenderer> sprite;
  engine::RoutineHandle framing;
  bool isPause = false;
};

}  // namespace Orvo::Animation
