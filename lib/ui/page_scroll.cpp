/*
 * Starts the slide and fade of a page's item and wires up a page's two arrows. Play sets the
 * starting state and hands both movements to the tween engine, so it returns before they have run.
 * Bind goes through BindArrow for each side, which fills the object and image refs and gives back
 * the click subscription for PageArrows to keep. SetAlpha works through those image refs, so it
 * changes nothing before Bind.
 */
#include "lib/ui/page_scroll.h"

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "lib/util/util.h"

namespace Orvo::UI {

void PageScroll::Play(engine::RectTransform& holder, float restX, float offset, engine::Image& picture, float alpha) {
  engine::tween::Kill(&holder);
  engine::tween::Kill(&picture);
  // Only x is moved aside; y is read back so the holder keeps its height. With restX 10 and offset
  // -40 the slide starts at -30.
  holder.SetAnchoredPosition({restX + offset, holder.anchoredPosition().y});
  engine::tween::AnchorPosX(holder, restX, kSlideDuration).SetUnscaled();
  Util::Util::SetAlpha(picture, 0);
  engine::tween::FadeTo(picture, alpha, kFadeDuration).SetUnscaled();
}

namespace {

void SetImageAlpha(engine::Image* image, float alpha) {
  if (image) Util::Util::SetAlpha(*image, alpha);
}

engine::Subscription BindArrow(engine::SceneObject& page, const char* name, const char* owner,
                               engine::Ref<engine::SceneObject>& go, engine::Ref<engine::Image>& image,
                               std::function<void()> onClick) {
  engine::SceneObject* arrow = page.Find(name);
  go = arrow;
  engine::SceneObject* picture = arrow ? arrow->Find("Image") : nullptr;
  image = picture ? picture->GetComponent<engine::Image>() : nullptr;
  engine::Button* button = arrow ? arrow->GetComponent<engine::Button>() : nullptr;
  // A missing arrow leaves both of these null, so one test covers an absent arrow, picture or
  // Button.
  if (!image || !button) {
    engine::Log::Warningf("[ {} ] \"{}\" needs a child \"{}\" with a Button and a child \"Image\"", owner, page.path(),
                          name);
  }
  // A Button without a picture still gets its listener.
  return button ? button->AddListener(std::move(onClick)) : engine::Subscription{};
}

}  // namespace

void PageArrows::Bind(engine::SceneObject& page, const char* owner, std::function<void()> onPrevious,
                      std::function<void()> onNext) {
  previousClick =
      BindArrow(page, "PreviousButton", owner, previousButtonGo, previousButtonImage, std::move(onPrevious));
  nextClick = BindArrow(page, "NextButton", owner, nextButtonGo, nextButtonImage, std::move(onNext));
}

void PageArrows::SetAlpha(float previous, float next) {
  SetImageAlpha(previousButtonImage.get(), previous);
  SetImageAlpha(nextButtonImage.get(), next);
}

}  // namespace Orvo::UI
