// Grows or shrinks a tiled sprite's drawn size to a target size over time, at
// an even rate, on game time. Play shows the renderer first; the size lands
// exactly on `to`, then onComplete (when given) is called. A zero duration
// sets `to` at once and completes.
//
//   Pause()  the size and the elapsed time freeze; the next Play starts from
//            the size reached
//   Stop()   ends it and hides the renderer
//
// `originSize` is the drawn size the renderer had at onCreate.
#pragma once

#include <functional>

#include "engine/math/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class SpriteRenderer;
}

namespace Orvo::Animation {

class TiledSpriteAnimator : public engine::Component {
 public:
  void onCreate() override;

  void Play(engine::Vector2 to, float duration, std::function<void()> onComplete = {});
  void Play(engine::Vector2 from, engine::Vector2 to, float duration, std::function<void()> onComplete = {});
  // Keeps the width.
  void Play(float fromHeight, float toHeight, float duration, std::function<void()> onComplete = {});
  void Pause() { isPlay = false; }
  void Stop();

  void SetSpriteSize(engine::Vector2 size);
  engine::SpriteRenderer* GetSpriteRenderer() const { return sprite.get(); }
  engine::Vector2 OriginSize() const { return originSize; }
  bool IsPlay() const { return isPlay; }
  float Elapsed() const { return elapsed; }

  static void Describe(engine::Fields<TiledSpriteAnimator>&) {}

 private:
  engine::Routine Animate(engine::Vector2 to, float duration, std::function<void()> onComplete);
  engine::Vector2 CurrentSize() const;

  engine::Vector2 originSize{};
  engine::Ref<engine::SpriteRenderer> sprite;
  engine::RoutineHandle animate;
  bool isPlay = false;
  float elapsed = 0;
};

}  // namespace Orvo::Animation
