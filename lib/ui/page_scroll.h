// The browse animation of a one-item-at-a-time page (the stage and rifle
// pages): the item's holder jumps `offset` aside of its resting x and slides
// back over 0.35 s while the picture fades in from 0 over 0.25 s, both on
// real time (the game is paused behind the page). A new scroll kills the
// running one first, so quick taps never leave the holder off its rest.
//
// PageArrows: the page's children "PreviousButton" and "NextButton", each
// with a Button and a child "Image" whose alpha shows whether a step that way
// is possible (the buttons stay clickable when faded out).
#pragma once

#include <functional>

#include "engine/reactive/reactive.h"
#include "engine/scene/ref.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace Orvo::UI {

struct PageScroll {
  static constexpr float kOffset = 40;
  static constexpr float kSlideDuration = 0.35f;
  static constexpr float kFadeDuration = 0.25f;

  // offset < 0: the new item comes from the left (a step back), > 0 from the right.
  static void Play(engine::RectTransform& holder, float restX, float offset, engine::Image& picture, float alpha);
};

struct PageArrows {
  engine::Ref<engine::SceneObject> previousButtonGo;
  engine::Ref<engine::SceneObject> nextButtonGo;
  engine::Ref<engine::Image> previousButtonImage;
  engine::Ref<engine::Image> nextButtonImage;

  // Finds the arrows under `page` and sends their clicks to the two calls;
  // missing parts are logged under `owner`.
  void Bind(engine::SceneObject& page, const char* owner, std::function<void()> onPrevious,
            std::function<void()> onNext);
  void SetAlpha(float previous, float next);

 private:
  engine::Subscription previousClick;
  engine::Subscription nextClick;
};

}  // namespace Orvo::UI
